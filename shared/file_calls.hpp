// The file calls both converters make, each again after an interruption by
// a signal (EINTR), so that a signal handled meanwhile never fails a run.
#ifndef LADLE_SHARED_FILE_CALLS_HPP
#define LADLE_SHARED_FILE_CALLS_HPP

#include <cstddef>

// open(2) with close-on-exec and mode 0666: the descriptor, or -1 with errno set.
int OpenRetrying(const char* path, int flags);

// One read(2) of up to `size` bytes: the bytes read (0 at the end of the
// file), or -errno.
long ReadRetrying(int fd, char* into, std::size_t size);

// Writes all of `data`.  Returns 0 or errno (ENOSPC when the file takes
// nothing more).  What it writes to standard output tells the run-time error
// report whether a line stands unfinished there (NoteStandardOutputEnd).
int WriteAll(int fd, const char* data, std::size_t size);

#endif  // LADLE_SHARED_FILE_CALLS_HPP
