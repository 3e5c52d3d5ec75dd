#include "shared/console/raw_mode.hpp"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "shared/console/clock.hpp"
#include "shared/console/terminal_output.hpp"

namespace RawMode {
namespace {

constexpr int kInputFd = 0;
// The restore from a signal handler waits at most this long for a terminal
// that takes no output.
constexpr int kHurriedWriteMs = 200;

termios g_saved_modes;
termios g_raw_modes;
// Shared with the signal handlers.
volatile sig_atomic_t g_known = 0;  // the modes were kept: the terminal can go raw
volatile sig_atomic_t g_raw = 0;    // the terminal is in raw mode now

// The leaving move of the last frame sent.
char g_move[sizeof(Console::LeavingMove::bytes)];
volatile sig_atomic_t g_move_length = 0;

void WriteOut(const char* data, std::size_t size, int limit_ms) {
  TerminalOutput::WriteWithin(data, size, limit_ms);
}

// Waits until the terminal has sent what it holds, at most `limit_ms`.
void DrainWithin(int limit_ms) {
  long long until = Console::SteadyMilliseconds() + limit_ms;
  for (;;) {
    int queued = 0;
    if (::ioctl(TerminalOutput::Descriptor(), TIOCOUTQ, &queued) != 0 || queued <= 0) return;
    if (Console::SteadyMilliseconds() >= until) return;
    timespec nap = {0, 5 * 1000 * 1000};
    ::nanosleep(&nap, nullptr);
  }
}

// Keys typed into the program never reach the shell.
void DiscardUnreadInput() {
  if (g_known) ::tcflush(kInputFd, TCIFLUSH);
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

void Leave(int limit_ms) {
  if (g_raw) {
    DrainWithin(limit_ms);
    ::tcsetattr(kInputFd, TCSANOW, &g_saved_modes);
  }
  DiscardUnreadInput();
  g_raw = 0;
  g_known = 0;
  g_move_length = 0;
}

void RestoreNow(Restore restore) {
  int saved_errno = errno;
  WriteOut(Console::Escape::kRestoreModes.data(), Console::Escape::kRestoreModes.size(),
           kHurriedWriteMs);
  WriteOut(g_move, static_cast<std::size_t>(g_move_length), kHurriedWriteMs);
  if (g_raw) ::tcsetattr(kInputFd, TCSANOW, &g_saved_modes);
  if (restore == Restore::kForTheEnd) DiscardUnreadInput();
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

void WriteLeavingMove(int limit_ms) {
  WriteOut(g_move, static_cast<std::size_t>(g_move_length), limit_ms);
}

}  // namespace RawMode
