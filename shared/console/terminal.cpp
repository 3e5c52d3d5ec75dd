// The terminal end of the console: raw mode, the signals, the terminal's
// size and the wait for input.  What it sends is rendered by render.hpp;
// raw mode is the one change to the terminal that lasts between frames, and
// it is undone on every way out.

#include "shared/console/terminal.hpp"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "shared/console/clock.hpp"
#include "shared/console/console.hpp"
#include "shared/console/key_decoder.hpp"
#include "shared/console/key_queue.hpp"
#include "shared/console/raw_mode.hpp"
#include "shared/console/render.hpp"
#include "shared/console/terminal_glyphs.hpp"
#include "shared/console/terminal_signals.hpp"
#include "shared/run_error.hpp"

namespace Terminal {
namespace {

// ---------------------------------------------------------------------------
// State of the terminal end

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;
constexpr int kReadChunk = 256;
static_assert(2 * kReadChunk <= Console::kKeyQueueSize,
              "at most 2 key codes a byte: fits the queue");

bool g_started = false;
bool g_exit_hook_registered = false;
Console::Picture g_picture;
Console::Frame g_frame;
bool g_bell = false;
Console::GlyphSet g_glyphs = Console::GlyphSet::kUtf8;
char g_program_name[32];
std::size_t g_program_name_length = 0;

Console::KeyDecoder g_decoder;
Console::KeyQueue g_keys;
bool g_input_ended = false;
long long g_last_byte_ms = 0;

// Shared with the signal handler.
volatile sig_atomic_t g_waiting = 0;         // inside a wait: signals are left to it
volatile sig_atomic_t g_break_check = 1;     // mirrors Console::BreakCheck
volatile sig_atomic_t g_pending_signal = 0;  // an end signal caught during a wait
volatile sig_atomic_t g_break_key = 0;       // SIGINT with break checking off
volatile sig_atomic_t g_resized = 0;         // SIGWINCH

// ---------------------------------------------------------------------------
// Output

void WriteAll(const char* data, std::size_t size) {
  int stalls = 0;
  while (size > 0) {
    ssize_t n = ::write(kOutputFd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ++stalls < 100) {
      timespec nap = {0, 10 * 1000 * 1000};
      ::nanosleep(&nap, nullptr);
      continue;
    }
    return;  // the terminal went away: nothing more to show
  }
}

void TerminalSize(int& columns, int& rows) {
  winsize size{};
  if (::ioctl(kOutputFd, TIOCGWINSZ, &size) == 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  } else {
    columns = 0;
    rows = 0;
  }
}

// How a frame is drawn: the small-window notice while the program runs, the
// top left part of the screen for the last frame.
enum class Fit { kNoticeWhenSmall, kClip };

// One refresh: one write.  The handled signals wait until it is out, so that
// their restore never lands in the middle of a sequence.
void ShowFitted(const Console::Screen& screen, Fit fit) {
  if (!g_started) return;
  if (TerminalSignals::TakeRedraw()) Console::ForgetPicture(g_picture);
  Console::TerminalView view{0, 0, g_glyphs, std::string_view()};
  TerminalSize(view.columns, view.rows);
  if (fit == Fit::kNoticeWhenSmall) view.program_name = {g_program_name, g_program_name_length};
  Console::RenderFrame(screen, view, g_bell, g_picture, g_frame);
  g_bell = false;
  if (g_frame.length == 0) return;
  Console::LeavingMove leaving;
  Console::RenderLeavingMove(g_picture, leaving);
  sigset_t block = TerminalSignals::Handled();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &block, &old);
  WriteAll(g_frame.bytes, g_frame.length);
  RawMode::KeepLeavingMove(leaving);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void Show(const Console::Screen& screen) {
  ShowFitted(screen, Fit::kNoticeWhenSmall);
}

// True while the terminal shows the small-window notice: the keys typed
// meanwhile wait in the queue.
bool HoldingKeys() {
  return g_picture.valid && g_picture.notice && !g_input_ended;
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
    RawMode::RestoreNow();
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

// What the signal handler noted, dealt with outside it.
void TakeSignals() {
  if (g_resized || TerminalSignals::RedrawDue()) {
    g_resized = 0;
    Show(Console::CurrentScreen());
  }
  if (g_break_key) {
    g_break_key = 0;
    Console::PushKey(g_keys, KeyCode::kCtrlC);
  }
  int sig = g_pending_signal;
  if (sig != 0) {
    g_pending_signal = 0;
    EndProgram(EndingOf(sig), EndingFrom::kProgram);
  }
}

enum WaitResult { kInputReady, kTimedOut, kInterrupted };

// Waits until standard input has bytes (when `for_input`), `timeout_ms` have
// passed (-1: no limit) or a signal came.  The check of the signal flags and
// the wait are one step (pselect), so no signal slips in between.
WaitResult WaitFor(int timeout_ms, bool for_input) {
  sigset_t block = TerminalSignals::Handled();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &block, &old);
  WaitResult result = kInterrupted;
  if (!g_resized && !TerminalSignals::RedrawDue() && !g_break_key && !g_pending_signal) {
    fd_set readable;
    FD_ZERO(&readable);
    if (for_input) FD_SET(kInputFd, &readable);
    timespec limit{};
    if (timeout_ms >= 0) {
      limit.tv_sec = timeout_ms / 1000;
      limit.tv_nsec = static_cast<long>(timeout_ms % 1000) * 1000000L;
    }
    g_waiting = 1;
    int n = ::pselect(for_input ? kInputFd + 1 : 0, for_input ? &readable : nullptr, nullptr,
                      nullptr, timeout_ms >= 0 ? &limit : nullptr, &old);
    int error = errno;
    g_waiting = 0;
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

void EndInput() {
  Console::PushKeys(g_keys, Console::FinishKeyInput(g_decoder));
  g_input_ended = true;
}

// Reads what standard input has (it is known to be ready) into the queue.
void ReadInput() {
  unsigned char bytes[kReadChunk];
  ssize_t n = ::read(kInputFd, bytes, sizeof bytes);
  if (n > 0) {
    for (ssize_t i = 0; i < n; ++i)
      Console::PushKeys(g_keys, Console::FeedKeyByte(g_decoder, bytes[i]));
    g_last_byte_ms = Console::SteadyMilliseconds();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
    EndInput();
  }
}

// Settles a lone ESC or an unfinished sequence whose time is up; gives how
// long the decoder may still wait (-1: it holds nothing).
int SettleSilence() {
  int limit = Console::KeyWaitLimit(g_decoder);
  if (limit < 0) return -1;
  long long silence = Console::SteadyMilliseconds() - g_last_byte_ms;
  if (silence >= limit) {
    Console::PushKeys(g_keys, Console::KeySilence(g_decoder, static_cast<int>(silence)));
    return -1;
  }
  return limit - static_cast<int>(silence);
}

// Room in the queue for what one read may bring.
bool QueueHasRoom() {
  return Console::kKeyQueueSize - g_keys.count >= 2 * kReadChunk;
}

int WaitKey() {
  for (;;) {
    if (Console::HasKeys(g_keys) && !HoldingKeys()) return Console::PopKey(g_keys);
    if (g_input_ended) return KeyCode::kEsc;
    int timeout = SettleSilence();
    if (Console::HasKeys(g_keys) && !HoldingKeys()) continue;
    bool read = QueueHasRoom();
    if (WaitFor(read ? timeout : -1, read) == kInputReady) ReadInput();
  }
}

int PeekKey() {
  for (int reads = 0; !Console::HasKeys(g_keys) && !g_input_ended && reads < 16; ++reads) {
    if (WaitFor(0, true) != kInputReady) break;
    ReadInput();
  }
  if (!Console::HasKeys(g_keys) && !g_input_ended) SettleSilence();
  if (HoldingKeys()) return Console::kNoKey;
  return Console::HasKeys(g_keys) ? Console::FirstKey(g_keys) : Console::kNoKey;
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
  Console::ResetKeyDecoder(g_decoder);
  Console::ClearKeys(g_keys);
  g_input_ended = false;
  g_bell = false;
  Console::ForgetPicture(g_picture);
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

void Stop() {
  if (!g_started) return;
  ShowFitted(Console::CurrentScreen(), Fit::kClip);
  RawMode::WriteLeavingMove();
  g_started = false;
  Console::DropEnd();
  RawMode::Leave();
  RemoveSignalHandlers();
}

}  // namespace Terminal
