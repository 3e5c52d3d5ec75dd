// Preloaded into a program under test (LD_PRELOAD): its first write to
// standard output takes only half of the bytes, the second fails with an
// I/O error, and every later one goes through, as a flaky disk or a network
// file system may do.  Other descriptors are left alone.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static Write real = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
  static int calls = 0;
  if (fd == 1 && calls < 2) {
    ++calls;
    if (calls == 1 && size > 1) return real(fd, data, size / 2);
    if (calls == 2) {
      errno = EIO;
      return -1;
    }
  }
  return real(fd, data, size);
}
