#include "shared/console/raw_mode.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace RawMode {
namespace {

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;

termios g_saved_modes;
termios g_raw_modes;
// Shared with the signal handlers.
volatile sig_atomic_t g_known = 0;  // the modes were kept: the terminal can go raw
volatile sig_atomic_t g_raw = 0;    // the terminal is in raw mode now

// The leaving move of the last frame sent.
char g_move[sizeof(Console::LeavingMove::bytes)];
volatile sig_atomic_t g_move_length = 0;

void WriteOut(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(kOutputFd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal went away
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

void Enter() {
  if (!::isatty(kInputFd) || ::tcgetattr(kInputFd, &g_saved_modes) != 0) return;
  g_raw_modes = g_saved_modes;
  g_raw_modes.c_iflag &=
      ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  g_raw_modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  g_raw_modes.c_cc[VMIN] = 1;
  g_raw_modes.c_cc[VTIME] = 0;
  g_known = 1;
  if (::tcsetattr(kInputFd, TCSADRAIN, &g_raw_modes) == 0) g_raw = 1;
}

void Leave() {
  if (g_raw) ::tcsetattr(kInputFd, TCSADRAIN, &g_saved_modes);
  g_raw = 0;
  g_known = 0;
  g_move_length = 0;
}

void RestoreNow() {
  int saved_errno = errno;
  WriteOut(Console::Escape::kRestoreModes.data(), Console::Escape::kRestoreModes.size());
  WriteOut(g_move, static_cast<std::size_t>(g_move_length));
  if (g_raw) ::tcsetattr(kInputFd, TCSANOW, &g_saved_modes);
  g_raw = 0;
  errno = saved_errno;
}

void EnterAgain() {
  int saved_errno = errno;
  if (g_known && ::tcsetattr(kInputFd, TCSANOW, &g_raw_modes) == 0) g_raw = 1;
  errno = saved_errno;
}

void KeepLeavingMove(const Console::LeavingMove& move) {
  g_move_length = 0;
  std::size_t n = move.length < sizeof g_move ? move.length : sizeof g_move;
  for (std::size_t i = 0; i < n; ++i) g_move[i] = move.bytes[i];
  g_move_length = static_cast<sig_atomic_t>(n);
}

void WriteLeavingMove() {
  WriteOut(g_move, static_cast<std::size_t>(g_move_length));
}

}  // namespace RawMode
