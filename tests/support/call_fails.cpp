// Preloaded into a program under test (LD_PRELOAD): one call on the
// program's files fails once, as a flaky disk, a full one or a network file
// system may make it fail.  The environment says which:
//
//   LADLE_FAIL_CALL   read (read and pread), write or close
//   LADLE_FAIL_AT     the how-manieth such call fails (1 is the first)
//   LADLE_FAIL_ERRNO  the errno it fails with (5 for EIO, 28 for ENOSPC)
//   LADLE_FAIL_MARK   a file made when it has failed, so a test knows it did
//
// Only descriptors above standard error count.  A close that fails has
// closed the descriptor all the same, as close(2) does.
//
// <unistd.h> stays out: with _FORTIFY_SOURCE it defines read and pread
// inline, and these definitions would be second ones.  The calls are
// declared here as the C library exports them: pread with the off_t of the
// architecture without large-file support (a long), pread64 with a 64-bit
// offset (what pread is in a program built with large-file support).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
ssize_t read(int fd, void* into, size_t size);
ssize_t pread(int fd, void* into, size_t size, long at);
ssize_t pread64(int fd, void* into, size_t size, std::int64_t at);
ssize_t write(int fd, const void* data, size_t size);
int close(int fd);
}

namespace {

enum Call { kNone, kRead, kWrite, kClose };

struct Plan {
  Call call = kNone;
  long at = 0;
  int error = EIO;
  const char* mark = nullptr;
  long seen = 0;
};

Plan& ThePlan() {
  static Plan plan = [] {
    Plan p;
    const char* call = std::getenv("LADLE_FAIL_CALL");
    if (call == nullptr) return p;
    if (std::strcmp(call, "read") == 0) p.call = kRead;
    if (std::strcmp(call, "write") == 0) p.call = kWrite;
    if (std::strcmp(call, "close") == 0) p.call = kClose;
    const char* at = std::getenv("LADLE_FAIL_AT");
    const char* error = std::getenv("LADLE_FAIL_ERRNO");
    p.at = at != nullptr ? std::atol(at) : 1;
    if (error != nullptr) p.error = std::atoi(error);
    p.mark = std::getenv("LADLE_FAIL_MARK");
    return p;
  }();
  return plan;
}

// True when this call is the one to fail.
bool FailsNow(Call call, int fd) {
  Plan& plan = ThePlan();
  if (fd <= 2 || plan.call != call) return false;
  if (++plan.seen != plan.at) return false;
  if (plan.mark != nullptr) {
    int made = ::open(plan.mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (made >= 0) ::close(made);
  }
  return true;
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t read(int fd, void* into, size_t size) {
  static auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
  if (FailsNow(kRead, fd)) {
    errno = ThePlan().error;
    return -1;
  }
  return real(fd, into, size);
}

extern "C" ssize_t pread64(int fd, void* into, size_t size, std::int64_t at) {
  static auto real = Real<ssize_t (*)(int, void*, size_t, std::int64_t)>("pread64");
  if (FailsNow(kRead, fd)) {
    errno = ThePlan().error;
    return -1;
  }
  return real(fd, into, size, at);
}

extern "C" ssize_t pread(int fd, void* into, size_t size, long at) {
  return pread64(fd, into, size, at);
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  if (FailsNow(kWrite, fd)) {
    errno = ThePlan().error;
    return -1;
  }
  return real(fd, data, size);
}

extern "C" int close(int fd) {
  static auto real = Real<int (*)(int)>("close");
  if (FailsNow(kClose, fd)) {
    real(fd);
    errno = ThePlan().error;
    return -1;
  }
  return real(fd);
}
