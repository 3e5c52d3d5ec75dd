#include "shared/files/file_calls.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat

namespace {

// The hooks the programs set, and what a FIFO's waited open keeps.
struct Calls {
  void (*file_wait_hook)(int fd, FileWait wait) = nullptr;  // a slow file's wait (the screens)
  void (*write_watch)(int fd, char last_byte) = nullptr;    // told of every write
  // The first byte of a FIFO, read while its open waited for a writer, kept
  // for the first read of it (-1: none kept).
  int kept_fd = -1;
  char kept_byte = 0;
};

Calls g_calls;

bool IsFifo(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}

bool PathIsFifo(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISFIFO(st.st_mode);
}

// A FIFO opened for reading without waiting: its writer may not have come
// yet, and a read would then give the end of the file.  Waits through the
// hook until one has: a read that would wait (a writer, no bytes yet), a
// byte (kept), or the end after a writer came and went (the hang-up).
void WaitForWriter(int fd) {
  for (;;) {
    char byte;
    ssize_t n = ::read(fd, &byte, 1);
    if (n == 1) {
      g_calls.kept_fd = fd;
      g_calls.kept_byte = byte;
      return;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;  // a writer is there (EAGAIN), or the reads fail themselves
    pollfd end{fd, POLLIN, 0};
    if (::poll(&end, 1, 0) > 0) return;  // a writer came and went: the end
    g_calls.file_wait_hook(fd, FileWait::kOtherEnd);
  }
}

}  // namespace

void SetFileWaitHook(void (*hook)(int fd, FileWait wait)) {
  g_calls.file_wait_hook = hook;
}

bool CallFileWaitHook(int fd, FileWait wait) {
  if (g_calls.file_wait_hook == nullptr) return false;
  g_calls.file_wait_hook(fd, wait);
  return true;
}

void SetWriteWatch(void (*watch)(int fd, char last_byte)) {
  g_calls.write_watch = watch;
}

int OpenRetrying(const char* path, int flags) {
  const bool waiting_through_hook = g_calls.file_wait_hook != nullptr;
  if (waiting_through_hook) flags |= O_NONBLOCK;
  int fd;
  for (;;) {
    fd = ::open(path, flags | O_CLOEXEC, 0666);
    if (fd >= 0 || errno == EINTR) {
      if (fd >= 0) break;
      continue;
    }
    // A FIFO opened for writing without waiting fails until a reader comes.
    if (!waiting_through_hook || errno != ENXIO || (flags & O_ACCMODE) != O_WRONLY ||
        !PathIsFifo(path)) {
      return -1;
    }
    g_calls.file_wait_hook(-1, FileWait::kOtherEnd);
  }
  if (fd == g_calls.kept_fd) g_calls.kept_fd = -1;  // a byte kept for a descriptor closed since
  if (waiting_through_hook && (flags & O_ACCMODE) == O_RDONLY && IsFifo(fd)) WaitForWriter(fd);
  return fd;
}

long ReadRetrying(int fd, char* into, std::size_t size) {
  if (fd == g_calls.kept_fd && size > 0) {
    g_calls.kept_fd = -1;
    into[0] = g_calls.kept_byte;
    return 1;
  }
  for (;;) {
    ssize_t n = ::read(fd, into, size);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN || g_calls.file_wait_hook == nullptr) return -errno;
    g_calls.file_wait_hook(fd, FileWait::kReading);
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
    if (n == -EAGAIN && g_calls.file_wait_hook != nullptr) {
      g_calls.file_wait_hook(fd, FileWait::kWriting);
      continue;
    }
    if (n < 0) {
      errno = static_cast<int>(-n);
      return errno;
    }
    if (n == 0) return ENOSPC;  // the disk took nothing more
    if (g_calls.write_watch != nullptr) g_calls.write_watch(fd, data[n - 1]);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int WriteAllWaiting(int fd, const char* data, std::size_t size, bool (*wait)(void* context),
                    void* context) {
  while (size > 0) {
    long n = WriteSome(fd, data, size);
    if (n == -EAGAIN) {
      if (!wait(context)) return EAGAIN;
      continue;
    }
    if (n < 0) return static_cast<int>(-n);
    if (n == 0) return ENOSPC;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int OpenInFolder(int folder, const char* name, int flags, unsigned mode) {
  int fd;
  do {
    fd = ::openat(folder, name, flags | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int ReadAllAt(int fd, char* into, std::size_t size, off_t at) {
  while (size > 0) {
    ssize_t n = ::pread(fd, into, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return -1;
    into += n;
    size -= static_cast<std::size_t>(n);
    at += n;
  }
  return 0;
}

int TruncateFile(int fd, off_t length) {
  for (;;) {
    if (::ftruncate(fd, length) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int RenameInFolder(int folder, const char* from, const char* to) {
  for (;;) {
    if (::renameat(folder, from, folder, to) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int CloseFile(int fd) {
  return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}
