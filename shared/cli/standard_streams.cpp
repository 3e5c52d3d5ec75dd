#include "shared/cli/standard_streams.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "shared/files/file_calls.hpp"
#include "shared/files/same_file.hpp"

namespace StandardStreams {
namespace {

bool g_closed[3] = {false, false, false};

}  // namespace

void Secure() {
  for (int fd = 0; fd < 3; ++fd) {
    g_closed[fd] = ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
  }
  for (int fd = 0; fd < 3; ++fd) {
    if (!g_closed[fd]) continue;
    // The lowest free number: this one, as the ones below are open by now.
    int null = OpenRetrying("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null == fd) {
      ::fcntl(fd, F_SETFD, 0);  // a standard stream stays open across exec
    } else if (null >= 0) {
      ::dup2(null, fd);
      CloseFile(null);
    }
  }
}

bool WasClosed(int fd) {
  return fd >= 0 && fd < 3 && g_closed[fd];
}

bool IsStandardOutput(const struct stat& named) {
  struct stat open_file;
  if (::fstat(1, &open_file) == 0 && IsOneFile(named, open_file)) {
    return !S_ISCHR(named.st_mode) || ::isatty(1) == 1;
  }
  // "/dev/tty" is the controlling terminal: standard output's, when that is it.
  return S_ISCHR(named.st_mode) && named.st_rdev == makedev(5, 0) && ::tcgetsid(1) != -1;
}

bool IsStandardOutputFile(const char* name) {
  struct stat file;
  return IsFileOf(name, 1, file) && S_ISREG(file.st_mode);
}

}  // namespace StandardStreams
