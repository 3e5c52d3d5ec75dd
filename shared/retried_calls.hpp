// The file calls both converters make, each again after an interruption by
// a signal (EINTR), so that a signal handled meanwhile never fails a run.
#ifndef LADLE_SHARED_RETRIED_CALLS_HPP
#define LADLE_SHARED_RETRIED_CALLS_HPP

#include <cstddef>

// open(2) with close-on-exec and mode 0666: the descriptor, or -1 with errno set.
int OpenRetrying(const char* path, int flags);

// One read(2) of up to `size` bytes: the bytes read (0 at the end of the
// file), or -errno.  When nothing can be read yet (a pipe whose writer is
// slow), the hook of SetReadWaitHook is called first.
long ReadRetrying(int fd, char* into, std::size_t size);

// `hook` (nullptr: none) is called, on the reading thread, before a read
// that would wait: for an interactive program, whose screen should show
// what it has done so far while it waits for more input.  Only a program
// that reads on one thread may set one.
void SetReadWaitHook(void (*hook)());

// Writes all of `data`.  Returns 0 or errno (ENOSPC when the file takes
// nothing more).
int WriteAll(int fd, const char* data, std::size_t size);

#endif  // LADLE_SHARED_RETRIED_CALLS_HPP
