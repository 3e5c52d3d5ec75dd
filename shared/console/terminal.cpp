// The terminal end of the console.
//
// Every byte this file sends to the terminal comes from this vocabulary:
//
//   kBell           BEL           the tone: rings the terminal bell
//   kHideCursor     ESC [ ? 25 l  cursor hidden while a frame draws
//   kShowCursor     ESC [ ? 25 h  cursor shown again at the end of a frame
//   kWrapOff        ESC [ ? 7 l   auto-wrap off while a frame draws, so the
//                                 cell in the last row and column never scrolls
//   kWrapOn         ESC [ ? 7 h   auto-wrap back on at the end of a frame
//   kResetColours   ESC [ 0 m     the terminal's own colours, no blink
//   kCursorHome     ESC [ H       cursor to the top left
//   kClearAll       ESC [ 2 J     the whole terminal blank (first frame, resize)
//   move            ESC [ r ; c H cursor to row r, column c (decimal)
//   colours         ESC [ 0 ; f ; b m      or   ESC [ 0 ; f ; b ; 5 m
//                                 f: 30-37 or bright 90-97, b: 40-47, 5 blink;
//                                 black is 30/40 like every other colour
//   glyphs          the UTF-8 form of each cell's code page 437 glyph
//
// Every frame leaves the terminal as it found it (colours reset, auto-wrap
// on, cursor shown, at the console's cursor), so the terminal is in order
// between frames, whatever ends the program.  Raw mode is the one change
// that lasts, and it is undone on every way out.

#include "shared/console/terminal.hpp"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "shared/console/console.hpp"
#include "shared/console/cp437.hpp"
#include "shared/console/key_decoder.hpp"
#include "shared/run_error.hpp"

namespace Terminal {
namespace {

// ---------------------------------------------------------------------------
// Escape vocabulary

constexpr std::string_view kBell = "\x07";
constexpr std::string_view kHideCursor = "\x1B[?25l";
constexpr std::string_view kShowCursor = "\x1B[?25h";
constexpr std::string_view kWrapOff = "\x1B[?7l";
constexpr std::string_view kWrapOn = "\x1B[?7h";
constexpr std::string_view kResetColours = "\x1B[0m";
constexpr std::string_view kCursorHome = "\x1B[H";
constexpr std::string_view kClearAll = "\x1B[2J";
constexpr std::string_view kCsi = "\x1B[";
constexpr std::string_view kMoveEnd = "H";
constexpr std::string_view kColoursStart = "\x1B[0;";
constexpr std::string_view kBlinkParameter = ";5";
constexpr std::string_view kColoursEnd = "m";
// What the terminal needs when the program ends in a hurry.
constexpr std::string_view kRestoreModes = "\x1B[0m\x1B[?7h\x1B[?25h";

// PC colour order (blue = 1, red = 4) to ANSI order (red = 1, blue = 4).
constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr unsigned short kTerminalLook = 0x100;

// The largest pieces of a frame, for the capacity check below.
constexpr std::size_t kLongestMove = 8;      // ESC [ 2 5 ; 8 0 H
constexpr std::size_t kLongestColours = 12;  // ESC [ 0 ; 9 7 ; 4 7 ; 5 m
constexpr std::size_t kFrameOverhead = 64;
static_assert(kFrameOverhead + static_cast<std::size_t>(Console::kRows * Console::kColumns) *
                                   (kLongestMove + kLongestColours + Console::kMaxGlyphBytes) <=
                  kFrameCapacity,
              "a frame that redraws every cell must fit");

// ---------------------------------------------------------------------------
// Rendering: screen to escape sequences, no I/O

void Append(Frame& frame, std::string_view text) {
  for (char c : text) {
    if (frame.length < kFrameCapacity) frame.bytes[frame.length++] = c;
  }
}

void AppendNumber(Frame& frame, int value) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < 12);
  while (n > 0) Append(frame, std::string_view(&digits[--n], 1));
}

void AppendMove(Frame& frame, int row, int column) {
  Append(frame, kCsi);
  AppendNumber(frame, row);
  Append(frame, ";");
  AppendNumber(frame, column);
  Append(frame, kMoveEnd);
}

void AppendLook(Frame& frame, unsigned short look) {
  if (look == kTerminalLook) {
    Append(frame, kResetColours);
    return;
  }
  int foreground = look & Console::kForegroundBits;
  int background = (look & Console::kBackgroundBits) >> 4;
  Append(frame, kColoursStart);
  AppendNumber(frame, (foreground < 8 ? 30 : 90) + kAnsiOrder[foreground & 7]);
  Append(frame, ";");
  AppendNumber(frame, 40 + kAnsiOrder[background]);
  if ((look & Console::kBlinkBit) != 0) Append(frame, kBlinkParameter);
  Append(frame, kColoursEnd);
}

void AppendGlyph(Frame& frame, unsigned char character) {
  char utf8[Console::kMaxGlyphBytes];
  int n = Console::AppendCp437Utf8(character, utf8);
  Append(frame, std::string_view(utf8, static_cast<std::size_t>(n)));
}

unsigned short LookOf(const Console::Cell& cell) {
  return cell.terminal_colours ? kTerminalLook : cell.attribute;
}

int Smaller(int a, int b) {
  return a < b ? a : b;
}

}  // namespace

void ForgetPicture(Picture& shown) {
  shown.valid = false;
}

void RenderFrame(const Console::Screen& screen, int columns, int rows, bool bell, Picture& shown,
                 Frame& frame) {
  frame.length = 0;
  if (bell) Append(frame, kBell);
  if (columns <= 0) columns = Console::kColumns;
  if (rows <= 0) rows = Console::kRows;
  // The terminal keeps what it had until the program draws something.
  if (!screen.touched && !shown.valid) return;

  const int visible_columns = Smaller(columns, Console::kColumns);
  const int visible_rows = Smaller(rows, Console::kRows);
  const int cursor_column = Smaller(screen.column, visible_columns);
  const int cursor_row = Smaller(screen.row, visible_rows);
  const bool full = !shown.valid || shown.columns != columns || shown.rows != rows;

  bool drawing = false;
  int at_row = shown.cursor_row;  // where the terminal's cursor is
  int at_column = shown.cursor_column;
  bool at_known = !full;
  unsigned short look_now = kTerminalLook;  // every frame starts in the defaults

  if (full) {
    Append(frame, kHideCursor);
    Append(frame, kWrapOff);
    Append(frame, kResetColours);  // the blank terminal is in its own colours
    Append(frame, kCursorHome);
    Append(frame, kClearAll);
    drawing = true;
    at_row = 1;
    at_column = 1;
    at_known = true;
    for (int r = 0; r < Console::kRows; ++r) {
      for (int c = 0; c < Console::kColumns; ++c) {
        shown.glyph[r][c] = ' ';
        shown.look[r][c] = kTerminalLook;
      }
    }
    shown.valid = true;
    shown.columns = columns;
    shown.rows = rows;
  }

  for (int row = 1; row <= visible_rows; ++row) {
    for (int column = 1; column <= visible_columns; ++column) {
      const Console::Cell& cell = screen.cells[row - 1][column - 1];
      const unsigned short look = LookOf(cell);
      unsigned char& glyph_shown = shown.glyph[row - 1][column - 1];
      unsigned short& look_shown = shown.look[row - 1][column - 1];
      if (glyph_shown == cell.character && look_shown == look) continue;
      if (!drawing) {
        Append(frame, kHideCursor);
        Append(frame, kWrapOff);
        drawing = true;
      }
      if (!at_known || at_row != row || at_column != column) AppendMove(frame, row, column);
      if (look != look_now) {
        AppendLook(frame, look);
        look_now = look;
      }
      AppendGlyph(frame, cell.character);
      glyph_shown = cell.character;
      look_shown = look;
      at_row = row;
      at_column = column + 1;
      at_known = column < columns;  // in the terminal's last column the cursor stays put
    }
  }

  if (drawing) {
    if (look_now != kTerminalLook) Append(frame, kResetColours);
    Append(frame, kWrapOn);
    AppendMove(frame, cursor_row, cursor_column);
    Append(frame, kShowCursor);
  } else if (cursor_row != shown.cursor_row || cursor_column != shown.cursor_column) {
    AppendMove(frame, cursor_row, cursor_column);
  }
  shown.cursor_row = cursor_row;
  shown.cursor_column = cursor_column;
}

namespace {

// ---------------------------------------------------------------------------
// State of the terminal end

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;
// SIGPIPE: the screen's output was closed (a pipe whose reader went away).
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kKeyQueueSize = 1024;
constexpr int kReadChunk = 256;  // at most 2 key codes a byte: fits the queue

bool g_started = false;
bool g_exit_hook_registered = false;
termios g_saved_modes;
Picture g_picture;
Frame g_frame;
bool g_bell = false;

Console::KeyDecoder g_decoder;
int g_keys[kKeyQueueSize];
int g_key_first = 0;
int g_key_count = 0;
bool g_input_ended = false;
long long g_last_byte_ms = 0;

struct sigaction g_old_actions[NSIG];

// Shared with the signal handler.
volatile sig_atomic_t g_raw = 0;             // the terminal is in raw mode
volatile sig_atomic_t g_waiting = 0;         // inside a wait: signals are left to it
volatile sig_atomic_t g_break_check = 1;     // mirrors Console::BreakCheck
volatile sig_atomic_t g_pending_signal = 0;  // an end signal caught during a wait
volatile sig_atomic_t g_break_key = 0;       // SIGINT with break checking off
volatile sig_atomic_t g_resized = 0;         // SIGWINCH

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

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

sigset_t HandledSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndSignals) sigaddset(&set, sig);
  sigaddset(&set, SIGWINCH);
  return set;
}

// One refresh: one write.  The end signals wait until it is out, so that
// their restore never lands in the middle of a sequence.
void Show(const Console::Screen& screen) {
  if (!g_started) return;
  int columns = 0;
  int rows = 0;
  TerminalSize(columns, rows);
  RenderFrame(screen, columns, rows, g_bell, g_picture, g_frame);
  g_bell = false;
  if (g_frame.length == 0) return;
  sigset_t block = HandledSignals();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &block, &old);
  WriteAll(g_frame.bytes, g_frame.length);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// ---------------------------------------------------------------------------
// Signals

void RestoreModesNow() {
  ssize_t ignored = ::write(kOutputFd, kRestoreModes.data(), kRestoreModes.size());
  (void)ignored;
  if (g_raw) {
    ::tcsetattr(kInputFd, TCSANOW, &g_saved_modes);
    g_raw = 0;
  }
}

void DieBy(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
  ::raise(sig);
}

// Inside a wait the signal is only noted and the wait ends by its normal
// path (the last screen is drawn).  Anywhere else the program ends at once:
// a fixed restore, then the signal's own end.
void OnEndSignal(int sig) {
  int saved_errno = errno;
  if (sig == SIGWINCH) {
    g_resized = 1;
  } else if (sig == SIGINT && !g_break_check) {
    g_break_key = 1;
  } else if (g_waiting) {
    g_pending_signal = sig;
  } else {
    RestoreModesNow();
    if (sig == SIGINT) ::_exit(255);
    DieBy(sig);
  }
  errno = saved_errno;
}

void OnCrashSignal(int sig) {
  RestoreModesNow();
  ::raise(sig);  // the handler was reset to the default on entry
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  action.sa_mask = HandledSignals();
  action.sa_flags = 0;  // no SA_RESTART: a wait must see the signal
  for (int sig : kEndSignals) ::sigaction(sig, &action, &g_old_actions[sig]);
  ::sigaction(SIGWINCH, &action, &g_old_actions[SIGWINCH]);

  struct sigaction crash {};
  crash.sa_handler = OnCrashSignal;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_RESETHAND;
  for (int sig : kCrashSignals) {
    // Leave handlers that others installed (sanitizers, debuggers) alone.
    ::sigaction(sig, nullptr, &g_old_actions[sig]);
    if (g_old_actions[sig].sa_handler == SIG_DFL) ::sigaction(sig, &crash, nullptr);
  }
}

void RemoveSignalHandlers() {
  for (int sig : kEndSignals) ::sigaction(sig, &g_old_actions[sig], nullptr);
  ::sigaction(SIGWINCH, &g_old_actions[SIGWINCH], nullptr);
  for (int sig : kCrashSignals) ::sigaction(sig, &g_old_actions[sig], nullptr);
}

// ---------------------------------------------------------------------------
// Keys

void PushKey(int code) {
  if (g_key_count == kKeyQueueSize) return;
  g_keys[(g_key_first + g_key_count) % kKeyQueueSize] = code;
  ++g_key_count;
}

void PushKeys(const Console::DecodedKeys& keys) {
  for (int i = 0; i < keys.count; ++i) PushKey(keys.codes[i]);
}

int PopKey() {
  int code = g_keys[g_key_first];
  g_key_first = (g_key_first + 1) % kKeyQueueSize;
  --g_key_count;
  return code;
}

// What the signal handler noted, dealt with outside it.
void TakeSignals() {
  if (g_resized) {
    g_resized = 0;
    Show(Console::CurrentScreen());
  }
  if (g_break_key) {
    g_break_key = 0;
    PushKey(KeyCode::kCtrlC);
  }
  int sig = g_pending_signal;
  if (sig != 0) {
    g_pending_signal = 0;
    if (sig == SIGINT) std::exit(255);  // the exit hook draws and restores
    Stop();
    DieBy(sig);
    ::_exit(128 + sig);
  }
}

enum WaitResult { kInputReady, kTimedOut, kInterrupted };

// Waits until standard input has bytes (when `for_input`), `timeout_ms` have
// passed (-1: no limit) or a signal came.  The check of the signal flags and
// the wait are one step (pselect), so no signal slips in between.
WaitResult WaitFor(int timeout_ms, bool for_input) {
  sigset_t block = HandledSignals();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &block, &old);
  WaitResult result = kInterrupted;
  if (!g_resized && !g_break_key && !g_pending_signal) {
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
  PushKeys(Console::FinishKeyInput(g_decoder));
  g_input_ended = true;
}

// Reads what standard input has (it is known to be ready) into the queue.
void ReadInput() {
  unsigned char bytes[kReadChunk];
  ssize_t n = ::read(kInputFd, bytes, sizeof bytes);
  if (n > 0) {
    for (ssize_t i = 0; i < n; ++i) PushKeys(Console::FeedKeyByte(g_decoder, bytes[i]));
    g_last_byte_ms = NowMs();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
    EndInput();
  }
}

// Settles a lone ESC or an unfinished sequence whose time is up; gives how
// long the decoder may still wait (-1: it holds nothing).
int SettleSilence() {
  int limit = Console::KeyWaitLimit(g_decoder);
  if (limit < 0) return -1;
  long long silence = NowMs() - g_last_byte_ms;
  if (silence >= limit) {
    PushKeys(Console::KeySilence(g_decoder, static_cast<int>(silence)));
    return -1;
  }
  return limit - static_cast<int>(silence);
}

int WaitKey() {
  for (;;) {
    if (g_key_count > 0) return PopKey();
    if (g_input_ended) return KeyCode::kEsc;
    int timeout = SettleSilence();
    if (g_key_count > 0) continue;
    if (WaitFor(timeout, true) == kInputReady) ReadInput();
  }
}

int PeekKey() {
  for (int reads = 0; g_key_count == 0 && !g_input_ended && reads < 16; ++reads) {
    if (WaitFor(0, true) != kInputReady) break;
    ReadInput();
  }
  if (g_key_count == 0 && !g_input_ended) SettleSilence();
  return g_key_count > 0 ? g_keys[g_key_first] : Console::kNoKey;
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
  long long until = NowMs() + milliseconds;
  for (;;) {
    long long left = until - NowMs();
    if (left <= 0) return;
    WaitFor(static_cast<int>(left), false);
  }
}

constexpr Console::ConsoleEnd kTerminalEnd = {Show,   WaitKey, PeekKey,  BreakCheckChanged,
                                              ToneOn, ToneOff, PauseFor, NowMs};

void StopAtExit() {
  Stop();
}

void EnterRawMode() {
  if (!::isatty(kInputFd) || ::tcgetattr(kInputFd, &g_saved_modes) != 0) return;
  termios raw = g_saved_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(kInputFd, TCSADRAIN, &raw) == 0) g_raw = 1;
}

}  // namespace

void Start() {
  if (g_started) return;
  Console::ResetKeyDecoder(g_decoder);
  g_key_first = 0;
  g_key_count = 0;
  g_input_ended = false;
  g_bell = false;
  ForgetPicture(g_picture);
  EnterRawMode();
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
  Show(Console::CurrentScreen());
  g_started = false;
  Console::DropEnd();
  if (g_raw) {
    ::tcsetattr(kInputFd, TCSADRAIN, &g_saved_modes);
    g_raw = 0;
  }
  RemoveSignalHandlers();
}

}  // namespace Terminal
