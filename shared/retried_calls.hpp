// The file calls both converters make, each again after an interruption by
// a signal (EINTR), so that a signal handled meanwhile never fails a run.
#ifndef LADLE_SHARED_RETRIED_CALLS_HPP
#define LADLE_SHARED_RETRIED_CALLS_HPP

#include <cstddef>

// open(2) with close-on-exec and mode 0666: the descriptor, or -1 with errno set.
int OpenRetrying(const char* path, int flags);

// One read(2) of up to `size` bytes: the bytes read (0 at the end of the
// file), or -errno.  When nothing can be read yet (a pipe whose writer is
// slow), the hook of SetFileWaitHook is called first.
long ReadRetrying(int fd, char* into, std::size_t size);

// `hook` (nullptr: none) is called, on the calling thread, before a read or
// a write (`for_writing`) of `fd` that would wait; it may do the waiting
// itself.  For an interactive program, whose screen should show what it
// has done so far and which should answer its signals while a file keeps
// it waiting.  Only a program that does its file calls on one thread may
// set one.
void SetFileWaitHook(void (*hook)(int fd, bool for_writing));

// Writes all of `data`.  Returns 0 or errno (ENOSPC when the file takes
// nothing more).  Before a write that would wait, the hook of
// SetFileWaitHook is called.
int WriteAll(int fd, const char* data, std::size_t size);

#endif  // LADLE_SHARED_RETRIED_CALLS_HPP
