#include "shared/file_calls.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "shared/run_error.hpp"

int OpenRetrying(const char* path, int flags) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

long ReadRetrying(int fd, char* into, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, into, size);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -errno : static_cast<long>(n);
}

int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // the disk took nothing more
    if (fd == 1) NoteStandardOutputEnd(data[n - 1] == '\n');
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}
