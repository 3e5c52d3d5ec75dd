/*
 * Sends bytes through a separate non-blocking descriptor when standard output is a terminal that
 * can be opened again, and through standard output otherwise. Open and Close switch `g_fd`, which
 * WriteSome uses for every write. WriteWithin repeats WriteSome and polls whenever the terminal
 * takes nothing.
 */
#include "shared/console/terminal_output.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "shared/console/clock.hpp"

namespace TerminalOutput {
namespace {

constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

int g_fd = kStandardOutput;
bool g_own = false;
char g_path[256];

}  // namespace

void Open() {
  if (g_own || !::isatty(kStandardOutput)) return;
  if (::ttyname_r(kStandardOutput, g_path, sizeof g_path) != 0) return;
  int opened = ::open(g_path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (opened < 0) return;  // standard output, blocking, as before
  // Never in the place of a closed standard input, output or error.
  int fd = opened > kStandardError ? opened : ::fcntl(opened, F_DUPFD_CLOEXEC, kStandardError + 1);
  // A failed duplicate gives -1, which also differs from `opened`, so the low descriptor is closed
  // and output stays on standard output.
  if (fd != opened) ::close(opened);
  if (fd < 0) return;
  g_fd = fd;
  g_own = true;
}

void Close() {
  if (!g_own) return;
  int fd = g_fd;
  // Switched before the close, so `g_fd` never names a closed descriptor.
  g_fd = kStandardOutput;
  g_own = false;
  ::close(fd);
}

int Descriptor() {
  return g_fd;
}

long WriteSome(const char* data, std::size_t size) {
  for (;;) {
    ssize_t n = ::write(g_fd, data, size);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
  }
}

void WriteWithin(const char* data, std::size_t size, int limit_ms) {
  int saved_errno = errno;
  long long until = Console::SteadyMilliseconds() + limit_ms;
  while (size > 0) {
    long n = WriteSome(data, size);
    if (n < 0) break;  // the terminal went away
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    // `until` is fixed on entry: with a limit of 400 ms and 150 already gone, poll waits at most
    // 250.
    long long left = until - Console::SteadyMilliseconds();
    if (left <= 0) break;
    pollfd writable{g_fd, POLLOUT, 0};
    ::poll(&writable, 1, static_cast<int>(left));
  }
  errno = saved_errno;
}

}  // namespace TerminalOutput
