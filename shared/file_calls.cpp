/*
 * Wraps open, read and write so that EINTR is retried and a hook can do the waiting. The hook must
 * be set before a file is opened to make its descriptor non-blocking; ReadRetrying and WriteAll
 * then call it on EAGAIN and try again.
 */
#include "shared/file_calls.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

void (*g_file_wait_hook)(int fd, bool for_writing) = nullptr;
void (*g_write_watch)(int fd, char last_byte) = nullptr;

}  // namespace

void SetFileWaitHook(void (*hook)(int fd, bool for_writing)) {
  g_file_wait_hook = hook;
}

void SetWriteWatch(void (*watch)(int fd, char last_byte)) {
  g_write_watch = watch;
}

int OpenRetrying(const char* path, int flags) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0 && g_file_wait_hook != nullptr) {
    // Set after the open, not in its flags, where O_NONBLOCK would also change how a FIFO opens.
    int now = ::fcntl(fd, F_GETFL);
    if (now >= 0) ::fcntl(fd, F_SETFL, now | O_NONBLOCK);
  }
  return fd;
}

long ReadRetrying(int fd, char* into, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, into, size);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN || g_file_wait_hook == nullptr) return -errno;
    g_file_wait_hook(fd, false);
  }
}

long WriteSome(int fd, const char* data, std::size_t size) {
  const int saved_errno = errno;
  ssize_t n;
  do {
    n = ::write(fd, data, size);
  } while (n < 0 && errno == EINTR);
  const long result = n >= 0 ? static_cast<long>(n) : -errno;
  errno = saved_errno;
  return result;
}

int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    long n = WriteSome(fd, data, size);
    if (n == -EAGAIN && g_file_wait_hook != nullptr) {
      g_file_wait_hook(fd, true);
      continue;
    }
    if (n < 0) {
      // WriteSome put the old errno back, so it is set again here for callers that read it.
      errno = static_cast<int>(-n);
      return errno;
    }
    if (n == 0) return ENOSPC;  // the disk took nothing more
    // After a partial write this is the last byte taken: 3 of "abcde" gives 'c'.
    if (g_write_watch != nullptr) g_write_watch(fd, data[n - 1]);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}
