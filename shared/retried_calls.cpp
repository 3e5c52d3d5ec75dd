#include "shared/retried_calls.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

int OpenRetrying(const char* path, int flags) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

namespace {

void (*g_read_wait_hook)() = nullptr;

}  // namespace

void SetReadWaitHook(void (*hook)()) {
  g_read_wait_hook = hook;
}

long ReadRetrying(int fd, char* into, std::size_t size) {
  if (g_read_wait_hook != nullptr) {
    pollfd readable{fd, POLLIN, 0};
    if (::poll(&readable, 1, 0) == 0) g_read_wait_hook();
  }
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
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}
