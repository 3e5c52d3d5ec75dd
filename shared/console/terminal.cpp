// The terminal end of the console: raw mode, the signals, the terminal's
// size and the wait for input.  What it sends is rendered by render.hpp;
// raw mode is the one change to the terminal that lasts between frames, and
// it is undone on every way out.

#include "shared/console/terminal.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "shared/console/clock.hpp"
#include "shared/console/console.hpp"
#include "shared/console/key_queue.hpp"
#include "shared/console/raw_mode.hpp"
#include "shared/console/render.hpp"
#include "shared/console/terminal_glyphs.hpp"
#include "shared/console/terminal_input.hpp"
#include "shared/console/terminal_output.hpp"
#include "shared/console/terminal_signals.hpp"
#include "shared/run_error.hpp"

namespace Terminal {
namespace {

// ---------------------------------------------------------------------------
// State of the terminal end

constexpr int kInputFd = TerminalInput::kDescriptor;
constexpr int kOutputFd = 1;
// The way out waits at most this long in all for a terminal that takes no
// output, so that an ending signal ends the program within a second.
constexpr int kWayOutMs = 400;
// Inside a wait a stop from outside waits blocked (terminal_signals.hpp);
// the wait looks for it at least this often.
constexpr int kStopCheckMs = 50;

bool g_started = false;
bool g_exit_hook_registered = false;
Console::Picture g_picture;
Console::Frame g_frame;
bool g_bell = false;
Console::GlyphSet g_glyphs = Console::GlyphSet::kUtf8;
char g_program_name[32];
std::size_t g_program_name_length = 0;

void (*g_quit_from_notice)() = nullptr;
long long g_way_out_until = 0;  // on the way out: no write waits past this (0: none)

// Shared with the signal handler.
volatile sig_atomic_t g_waiting = 0;         // inside a wait: signals are left to it
volatile sig_atomic_t g_break_check = 1;     // mirrors Console::BreakCheck
volatile sig_atomic_t g_pending_signal = 0;  // an end signal caught during a wait
volatile sig_atomic_t g_break_key = 0;       // SIGINT with break checking off
volatile sig_atomic_t g_resized = 0;         // SIGWINCH

// The queue of keys read from standard input.
Console::KeyQueue& Keys() {
  return TerminalInput::Keys();
}

// ---------------------------------------------------------------------------
// Output

// Milliseconds left on the way out (at least 0).
int WayOutLeft() {
  long long left = g_way_out_until - Console::SteadyMilliseconds();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Writes a frame with the handled signals blocked; while the terminal takes
// nothing it waits with `wait_mask` (the signals let through and only
// noted).  False when the frame was cut short: an ending signal to act on, a
// redraw due after a continue, the terminal gone, or the time of the way
// out up.
bool WriteFrame(const char* data, std::size_t size, const sigset_t& wait_mask) {
  while (size > 0) {
    long n = TerminalOutput::WriteSome(data, size);
    if (n < 0) return false;
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (g_pending_signal || TerminalSignals::RedrawDue()) return false;
    int timeout_ms = -1;
    if (g_way_out_until != 0) {
      timeout_ms = WayOutLeft();
      if (timeout_ms == 0) return false;
    }
    const int fd = TerminalOutput::Descriptor();
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(fd, &writable);
    if (timeout_ms < 0 || timeout_ms > kStopCheckMs) timeout_ms = kStopCheckMs;
    timespec limit{0, static_cast<long>(timeout_ms) * 1000000L};
    if (TerminalSignals::StopPending()) TerminalSignals::StopAsPending();
    g_waiting = 1;
    ::pselect(fd + 1, nullptr, &writable, nullptr, &limit, &wait_mask);
    g_waiting = 0;
    if (TerminalSignals::StopPending()) TerminalSignals::StopAsPending();
  }
  return true;
}

// The mask a wait lets the signals through with: `outside` but SIGTSTP,
// which waits blocked until the wait takes it.
sigset_t WaitMask(const sigset_t& outside) {
  sigset_t mask = outside;
  sigaddset(&mask, SIGTSTP);
  return mask;
}

void TerminalSize(int& columns, int& rows) {
  winsize size{};
  const bool known = ::ioctl(kOutputFd, TIOCGWINSZ, &size) == 0;
  columns = known ? size.ws_col : 0;
  rows = known ? size.ws_row : 0;
}

// How a frame is drawn: the small-window notice while the program runs, the
// top left part of the screen for the last frame.
enum class Fit { kNoticeWhenSmall, kClip };

bool ShowingNotice() {
  return g_picture.valid && g_picture.notice;
}

// One refresh: one write.  The handled signals wait until it is out, so that
// their restore never lands in the middle of a sequence, except while the
// terminal takes no output: then they are let through (and noted), and a
// frame cut short by one leaves what the terminal shows unknown.  A stop
// and continue meanwhile draws everything anew at once.
void ShowFitted(const Console::Screen& screen, Fit fit) {
  if (!g_started) return;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (TerminalSignals::TakeRedraw()) Console::ForgetPicture(g_picture);
    const bool notice_before = ShowingNotice();
    Console::TerminalView view{0, 0, g_glyphs, std::string_view()};
    TerminalSize(view.columns, view.rows);
    if (fit == Fit::kNoticeWhenSmall) view.program_name = {g_program_name, g_program_name_length};
    Console::RenderFrame(screen, view, g_bell, g_picture, g_frame);
    g_bell = false;
    // Keys typed for a screen the user no longer sees are dropped.
    if (ShowingNotice() && !notice_before) Console::ClearKeys(Keys());
    if (g_frame.length == 0) return;
    Console::LeavingMove leaving;
    Console::RenderLeavingMove(g_picture, leaving);
    sigset_t block = TerminalSignals::Handled();
    sigset_t old;
    sigprocmask(SIG_BLOCK, &block, &old);
    const bool whole = WriteFrame(g_frame.bytes, g_frame.length, WaitMask(old));
    if (whole) RawMode::KeepLeavingMove(leaving);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (whole) return;
    Console::ForgetPicture(g_picture);
    if (!TerminalSignals::RedrawDue() || g_pending_signal) return;
  }
}

void ActOnEndingSignal();

// A stop from outside is taken at every refresh too (the program at work).
void Show(const Console::Screen& screen) {
  if (g_way_out_until == 0 && TerminalSignals::StopPending()) TerminalSignals::StopAsPending();
  ShowFitted(screen, Fit::kNoticeWhenSmall);
  if (g_way_out_until == 0) ActOnEndingSignal();
}

// ---------------------------------------------------------------------------
// The way out
//
// Ctrl-C with break checking on and the ending signals end the program in
// EndProgram and nowhere else.  It gives the terminal its modes back, then
// ends the process, either with an exit code (Ctrl-C: 255) or by the signal
// itself, re-raised with its default action (so SIGTERM shows as 143).
//
// From the program's own flow (a key read, a signal noted during a wait) the
// last screen is drawn first and the normal end of the program runs.  From
// inside a signal handler (a signal while the program works) only what is
// safe there is done: the fixed restore sequence and the saved modes; the
// screen may be half-changed in memory, so it is not drawn.

// How the program ends: by `signal` when it is not 0, else with `exit_code`.
struct Ending {
  int exit_code;
  int signal;
};

constexpr Ending ByExitCode(int exit_code) {
  return {exit_code, 0};
}
constexpr Ending BySignal(int sig) {
  return {128 + sig, sig};  // the exit code should the signal not end it
}

enum class EndingFrom { kProgram, kSignalHandler };

[[noreturn]] void EndProgram(Ending ending, EndingFrom from) {
  if (from == EndingFrom::kSignalHandler) {
    RawMode::RestoreNow(RawMode::Restore::kForTheEnd);
  } else {
    Stop();
  }
  if (ending.signal != 0) TerminalSignals::RaiseWithDefaultAction(ending.signal);
  if (from == EndingFrom::kSignalHandler) ::_exit(ending.exit_code);
  std::exit(ending.exit_code);
}

// The console's end_program: Ctrl-C read as a key with break checking on.
void EndByBreakKey(int exit_code) {
  EndProgram(ByExitCode(exit_code), EndingFrom::kProgram);
}

// How an ending signal ends the program.
Ending EndingOf(int sig) {
  return sig == SIGINT ? ByExitCode(Console::kBreakExitCode) : BySignal(sig);
}

// ---------------------------------------------------------------------------
// Signals

// Inside a wait the signal is only noted and the wait ends the program by
// the normal path (TakeSignals).  Anywhere else the program ends at once.
void OnEndSignal(int sig) {
  int saved_errno = errno;
  if (sig == SIGWINCH) {
    g_resized = 1;
  } else if (sig == SIGINT && !g_break_check) {
    g_break_key = 1;
  } else if (g_waiting) {
    g_pending_signal = sig;
  } else {
    EndProgram(EndingOf(sig), EndingFrom::kSignalHandler);
  }
  errno = saved_errno;
}

void InstallSignalHandlers() {
  TerminalSignals::Install(OnEndSignal);
}

void RemoveSignalHandlers() {
  TerminalSignals::Remove();
}

// ---------------------------------------------------------------------------
// Keys

// An ending signal noted during a wait ends the program by the normal path.
void ActOnEndingSignal() {
  int sig = g_pending_signal;
  if (sig != 0) {
    g_pending_signal = 0;
    EndProgram(EndingOf(sig), EndingFrom::kProgram);
  }
}

// What the signal handler noted, dealt with outside it.
void TakeSignals() {
  if (g_resized || TerminalSignals::RedrawDue()) {
    g_resized = 0;
    Show(Console::CurrentScreen());
  }
  if (g_break_key) {
    g_break_key = 0;
    Console::PushKey(Keys(), KeyCode::kCtrlC);
  }
  ActOnEndingSignal();
}

enum WaitResult { kInputReady, kTimedOut, kInterrupted };

// Waits until standard input has bytes (when `for_input`), `timeout_ms` have
// passed (-1: no limit) or a signal came, but at most kStopCheckMs: then it
// gives kTimedOut (the caller waits again) after a look for a stop from
// outside, which waits blocked meanwhile.  The check of the signal flags
// and the wait are one step (pselect), so no signal slips in between.
// The same for another file: `fd` readable (or writable, `for_writing`).
WaitResult WaitFor(int timeout_ms, bool for_input, int fd = kInputFd, bool for_writing = false) {
  sigset_t block = TerminalSignals::Handled();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &block, &old);
  WaitResult result = kInterrupted;
  if (!g_resized && !TerminalSignals::RedrawDue() && !g_break_key && !g_pending_signal) {
    fd_set ready;
    FD_ZERO(&ready);
    if (for_input) FD_SET(fd, &ready);
    if (timeout_ms < 0 || timeout_ms > kStopCheckMs) timeout_ms = kStopCheckMs;
    timespec limit{0, static_cast<long>(timeout_ms) * 1000000L};
    sigset_t wait_mask = WaitMask(old);
    if (TerminalSignals::StopPending()) TerminalSignals::StopAsPending();
    g_waiting = 1;
    fd_set* readable = for_input && !for_writing ? &ready : nullptr;
    fd_set* writable = for_input && for_writing ? &ready : nullptr;
    int n = ::pselect(for_input ? fd + 1 : 0, readable, writable, nullptr, &limit, &wait_mask);
    int error = errno;
    g_waiting = 0;
    if (TerminalSignals::StopPending()) TerminalSignals::StopAsPending();
    if (n > 0) {
      result = kInputReady;
    } else if (n == 0) {
      result = kTimedOut;
    } else {
      // A broken input (closed, say) is left to read(), which ends it.
      result = error == EINTR || !for_input ? kInterrupted : kInputReady;
    }
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
  TakeSignals();
  return result;
}

// Esc typed while the small-window notice shows ends the program as Esc at
// a prompt does; every other key is dropped.
[[noreturn]] void QuitFromNotice() {
  Console::ClearKeys(Keys());
  if (g_quit_from_notice != nullptr) g_quit_from_notice();
  EndProgram(ByExitCode(1), EndingFrom::kProgram);
}

void TakeKeysUnderNotice() {
  if (TerminalInput::Ended()) return;  // a script that ended reads Esc, notice or not
  while (Console::HasKeys(Keys())) {
    int code = Console::PopKey(Keys());
    if (code == KeyCode::kExtended) {
      if (Console::HasKeys(Keys())) Console::PopKey(Keys());
    } else if (code == KeyCode::kEsc) {
      QuitFromNotice();
    } else if (code == KeyCode::kCtrlC && g_break_check) {
      EndProgram(ByExitCode(Console::kBreakExitCode), EndingFrom::kProgram);
    }
  }
}

int WaitKey() {
  for (;;) {
    if (ShowingNotice()) TakeKeysUnderNotice();
    if (Console::HasKeys(Keys())) return Console::PopKey(Keys());
    if (TerminalInput::Ended()) return KeyCode::kEsc;
    int timeout = TerminalInput::FinishTimedOutKey();
    if (Console::HasKeys(Keys())) continue;
    bool read = TerminalInput::HasRoom();
    if (WaitFor(read ? timeout : -1, read) == kInputReady) TerminalInput::ReadReady();
  }
}

int PeekKey() {
  for (int reads = 0; !Console::HasKeys(Keys()) && !TerminalInput::Ended() && reads < 16; ++reads) {
    if (WaitFor(0, true) != kInputReady) break;
    TerminalInput::ReadReady();
  }
  if (!Console::HasKeys(Keys()) && !TerminalInput::Ended()) TerminalInput::FinishTimedOutKey();
  if (ShowingNotice()) TakeKeysUnderNotice();
  return Console::HasKeys(Keys()) ? Console::FirstKey(Keys()) : Console::kNoKey;
}

// ---------------------------------------------------------------------------
// The end table

void BreakCheckChanged(bool on) {
  g_break_check = on ? 1 : 0;
}

void ToneOn(int) {
  g_bell = true;
}
void ToneOff() {}

void PauseFor(int milliseconds) {
  long long until = Console::SteadyMilliseconds() + milliseconds;
  for (;;) {
    long long left = until - Console::SteadyMilliseconds();
    if (left <= 0) return;
    WaitFor(static_cast<int>(left), false);
  }
}

constexpr Console::ConsoleEnd kTerminalEnd = {
    Show,         WaitKey, PeekKey,  BreakCheckChanged,
    ToneOn,       ToneOff, PauseFor, Console::SteadyMilliseconds,
    EndByBreakKey};

void StopAtExit() {
  Stop();
}

}  // namespace

void Start(std::string_view program_name) {
  if (g_started) return;
  g_program_name_length = 0;
  for (char c : program_name.substr(0, sizeof g_program_name))
    g_program_name[g_program_name_length++] = c;
  g_glyphs = Console::TerminalGlyphSet();
  TerminalSignals::TakeRedraw();
  TerminalInput::Reset();
  g_bell = false;
  Console::ForgetPicture(g_picture);
  g_way_out_until = 0;
  TerminalOutput::Open();
  RawMode::Enter();
  InstallSignalHandlers();
  if (!g_exit_hook_registered) {
    std::atexit(StopAtExit);
    g_exit_hook_registered = true;
  }
  SetRunErrorCleanup(Stop);
  g_started = true;
  Console::UseEnd(kTerminalEnd, Console::kStartAttribute);
}

void WaitForFile(int fd, bool for_writing) {
  if (!g_started || fd < 0 || fd >= FD_SETSIZE) return;
  Console::Refresh();
  WaitFor(-1, true, fd, for_writing);
}

void SetQuitFromNotice(void (*quit)()) {
  g_quit_from_notice = quit;
}

void Stop() {
  if (!g_started) return;
  g_way_out_until = Console::SteadyMilliseconds() + kWayOutMs;
  ShowFitted(Console::CurrentScreen(), Fit::kClip);
  RawMode::WriteLeavingMove(WayOutLeft());
  g_started = false;
  Console::DropEnd();
  RawMode::Leave(WayOutLeft());
  RemoveSignalHandlers();
  TerminalOutput::Close();
  g_way_out_until = 0;
  // An ending signal that came on the way out still ends the program by it.
  int sig = g_pending_signal;
  if (sig != 0) {
    g_pending_signal = 0;
    Ending ending = EndingOf(sig);
    if (ending.signal != 0) TerminalSignals::RaiseWithDefaultAction(ending.signal);
    ::_exit(ending.exit_code);
  }
}

}  // namespace Terminal
