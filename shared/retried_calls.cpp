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

void (*g_file_wait_hook)(int fd, bool for_writing) = nullptr;

// Calls the hook when `fd` would keep the call waiting.
void BeforeAWait(int fd, bool for_writing) {
  if (g_file_wait_hook == nullptr) return;
  pollfd file{fd, static_cast<short>(for_writing ? POLLOUT : POLLIN), 0};
  if (::poll(&file, 1, 0) == 0) g_file_wait_hook(fd, for_writing);
}

}  // namespace

void SetFileWaitHook(void (*hook)(int fd, bool for_writing)) {
  g_file_wait_hook = hook;
}

long ReadRetrying(int fd, char* into, std::size_t size) {
  BeforeAWait(fd, false);
  ssize_t n;
  do {
    n = ::read(fd, into, size);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -errno : static_cast<long>(n);
}

int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    BeforeAWait(fd, true);
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // the disk took nothing more
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}
