/*
 * Wraps open, read and write in loops that repeat a call interrupted by a signal. The hook kept
 * here changes all three: OpenRetrying makes new descriptors non-blocking, and ReadRetrying and
 * WriteAll answer EAGAIN with a hook call and another try.
 */
#include "shared/file_calls.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "shared/run_error.hpp"

namespace {

void (*g_file_wait_hook)(int fd, bool for_writing) = nullptr;

}  // namespace

void SetFileWaitHook(void (*hook)(int fd, bool for_writing)) {
  g_file_wait_hook = hook;
}

int OpenRetrying(const char* path, int flags) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  // Set only after the open: with O_NONBLOCK among the open flags, a FIFO's read end would no
  // longer wait for a writer.
  if (fd >= 0 && g_file_wait_hook != nullptr) {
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

int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && g_file_wait_hook != nullptr) {
      g_file_wait_hook(fd, true);
      continue;
    }
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // the disk took nothing more
    // Looks at the last byte this write took, before `data` moves on; a partial write may end in
    // mid-line.
    if (fd == 1) NoteStandardOutputEnd(data[n - 1] == '\n');
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}
