// The terminal end of the console: the terminal's description of its own,
// raw mode, the signals and stops, the keys read and decoded, the frames
// sent and the one wait.  What it sends is rendered by render.hpp; raw mode
// is the one change to the terminal that lasts between frames, and it is
// undone on every way out.
//
// Why one file longer than the others: the terminal end is one piece of
// state (State, below) that the program's flow and the signal handlers
// share, and what happens to it at a signal can only be read whole.  The
// file reads in bannered sections, each needing only the ones above it,
// but for the way out, which a signal handler (OnEndSignal) and a refresh
// (Show) reach forward, each by a declaration above it:
//
//   State            everything the terminal end keeps, one field a line
//   The one wait     pselect with the signal mask: keys, room to write, a
//                    file, a pause and the signals are all waited for there
//   Output           the terminal's own description that never blocks
//   Raw mode         entered, left, and restored in a hurry from a handler
//   Signals          which are handled, and their handlers
//   Keys             bytes read from standard input into the key queue
//   A stop           from SIGTSTP to the redraw
//   Frames           one refresh, one write
//   The way out      every ending in EndProgram
//   Waits            for a key, a pause, a file
//   Start and stop   the public calls of terminal.hpp
//
// A stop from outside (SIGTSTP) from the signal to the redraw, all here:
// Start blocks SIGTSTP (InstallSignals), so the stop waits pending.  Every
// wait (WaitStep) and every refresh (Show) looks for it (TakeStop): the
// bytes typed and not read yet are read into the key queue (KeepTypedBytes,
// so that none is left for the shell), the modes and the user's screen go
// back (RestoreNow, kForAStop), SIGTSTP is let through with its default
// action and stops the process.  Continued, TakeStop blocks it
// again, enters raw mode again and sets `redraw`; a SIGCONT that comes
// while the program does not wait (OnContinueSignal) does the same.  The
// next refresh (ShowFitted) sees `redraw`, forgets the picture and draws
// the whole screen anew, entering the alternate screen again; a wait that
// sees it (TakeSignals) refreshes at once.  Ctrl-L typed sets `redraw` too.

#include "shared/console/terminal.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "shared/console/console.hpp"
#include "shared/console/key_decoder.hpp"
#include "shared/console/key_queue.hpp"
#include "shared/console/render.hpp"
#include "shared/console/terminal_text.hpp"
#include "shared/files/ending_signals.hpp"
#include "shared/files/file_calls.hpp"
#include "shared/files/way_out.hpp"

namespace Terminal {
namespace {

// ===========================================================================
// State
// ===========================================================================

constexpr int kInputFd = 0;   // keys come from standard input
constexpr int kOutputFd = 1;  // the screen goes to standard output
constexpr int kNoFile = -1;   // a wait for time and signals only
// The way out waits at most this long in all for a terminal that takes no
// output, so that an ending signal ends the program within a second.
constexpr int kWayOutMs = 400;
// Inside a wait a stop from outside waits blocked; the wait looks for it
// at least this often.
constexpr int kStopCheckMs = 50;
// The restore from a signal handler waits at most this long for a terminal
// that takes no output.
constexpr int kHurriedWriteMs = 200;
// The terminal's alternate screen (xterm's private mode 1049: the cursor
// kept, the alternate screen blank; leaving it gives back the user's screen
// and cursor).  Every frame that draws the whole screen while the user's
// screen shows enters it first.
constexpr std::string_view kEnterAlternate = "\x1B[?1049h";
constexpr std::string_view kLeaveAlternate = "\x1B[?1049l";
// The program's picture cleared before the alternate screen is left
// (StopClearing): colours reset, the whole terminal blank, the cursor home.
constexpr std::string_view kClearPicture = "\x1B[0m\x1B[2J\x1B[H";
// The keys the terminal end answers itself, at every screen: Ctrl-L draws
// the whole screen again, Ctrl-Z stops the program (as SIGTSTP does).
constexpr int kRedrawKey = 12;
constexpr int kSuspendKey = 26;
// Standard input is read this many bytes at a time.
constexpr int kReadChunk = 256;
static_assert(2 * kReadChunk <= Console::kKeyQueueSize,
              "at most 2 key codes a byte: fits the queue");

// Everything the terminal end keeps.  The fields marked "handlers" are
// shared with the signal handlers, so they are volatile sig_atomic_t or
// only read there.
struct State {
  // --- the run
  bool started = false;        // Start ran, Stop not yet
  char program_name[32] = {};  // the name the small-window notice gives
  std::size_t program_name_length = 0;
  Console::GlyphSet glyphs = Console::GlyphSet::kUtf8;  // how glyphs go out
  void (*quit_from_notice)() = nullptr;                 // Esc at the notice (SetQuitFromNotice)
  long long way_out_until = 0;  // on the way out: no write waits past this (0: none)
  bool clear_at_stop = false;   // StopClearing: the picture goes before the user's screen is back

  // --- what the terminal shows
  Console::Picture picture;  // the terminal's content, as far as known
  Console::Frame frame;      // the bytes of the refresh going out
  bool bell = false;         // a tone asked for since the last refresh

  // --- output (handlers: read)
  int output_fd = kOutputFd;  // where the screen's bytes go
  bool own_output = false;    // output_fd is a description of our own, closed at Stop

  // --- keys
  Console::KeyDecoder decoder;  // bytes of a key begun
  Console::KeyQueue keys;       // keys decoded and not taken yet
  bool input_ended = false;     // standard input ended or failed; its keys are queued
  long long last_byte_ms = 0;   // when the read that brought the last byte was
  Console::KeyInput key_input;  // the escape wait (ESCDELAY) and UTF-8 keys, set at Start
  bool break_check = true;      // mirrors the console's break checking

  // --- raw mode (handlers)
  termios saved_modes;                    // the terminal's modes before Start
  termios raw_modes;                      // the modes the program runs in
  volatile sig_atomic_t modes_known = 0;  // saved_modes hold: the terminal can go raw
  volatile sig_atomic_t raw = 0;          // the terminal is in raw mode now
  char leaving_move[sizeof(Console::LeavingMove::bytes)];  // the last frame's leaving move
  volatile sig_atomic_t leaving_move_length = 0;
  volatile sig_atomic_t alternate = 0;  // the terminal shows its alternate screen

  // --- signals (handlers)
  struct sigaction old_actions[NSIG];  // what Start found, put back at Stop
  bool stop_was_blocked = false;       // SIGTSTP was blocked before Start
  volatile sig_atomic_t resized = 0;   // SIGWINCH came
  volatile sig_atomic_t redraw = 0;    // continued after a stop: draw everything
};

State g_state;

// A steady clock in milliseconds.
long long Now() {
  return Console::SteadyMilliseconds();
}

// ===========================================================================
// The one wait
// ===========================================================================

// Waits until `fd` can be read (or, `for_writing`, written), `timeout_ms`
// passed (-1: no limit) or a signal came; no descriptor with kNoFile.  With
// `and_keys`, standard input that can be read ends the wait too.  With
// `mask`, the signals are let through by it for the wait alone, so a signal
// noted before cannot slip in between the look at the flags and the wait
// (pselect(2)); without, they stay as they are.  Gives what pselect gives.
// Safe in a signal handler.
int Select(int fd, bool for_writing, int timeout_ms, const sigset_t* mask, bool and_keys = false) {
  fd_set readable;
  fd_set writable;
  FD_ZERO(&readable);
  FD_ZERO(&writable);
  int highest = -1;
  if (fd != kNoFile) {
    FD_SET(fd, for_writing ? &writable : &readable);
    highest = fd;
  }
  if (and_keys) {
    FD_SET(kInputFd, &readable);
    if (kInputFd > highest) highest = kInputFd;
  }
  timespec limit{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
  return ::pselect(highest + 1, &readable, &writable, nullptr, timeout_ms < 0 ? nullptr : &limit,
                   mask);
}

// ===========================================================================
// Output
//
// When standard output is a terminal, the bytes go through an open file
// description of that terminal of their own, which never blocks: a terminal
// that takes no output (its output paused, a stalled link) holds no write,
// so a signal is still acted on and every way out ends in time.  Standard
// output's own description is left blocking as the shell set it.  When
// standard output is no terminal the bytes go to it as they are.
// ===========================================================================

void OpenOutput() {
  if (g_state.own_output || !::isatty(kOutputFd)) return;
  char path[256];
  if (::ttyname_r(kOutputFd, path, sizeof path) != 0) return;
  int opened = OpenRetrying(path, O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (opened < 0) return;  // standard output, blocking, as before
  // Never in the place of a closed standard input, output or error.
  constexpr int kStandardError = 2;
  int fd = opened > kStandardError ? opened : ::fcntl(opened, F_DUPFD_CLOEXEC, kStandardError + 1);
  if (fd != opened) CloseFile(opened);
  if (fd < 0) return;
  g_state.output_fd = fd;
  g_state.own_output = true;
}

void CloseOutput() {
  if (!g_state.own_output) return;
  int fd = g_state.output_fd;
  g_state.output_fd = kOutputFd;
  g_state.own_output = false;
  CloseFile(fd);
}

// While the terminal takes nothing: waits for room until the time in
// `context` (a long long of Now()), false once it is up.  Safe in a signal
// handler.
bool WaitUntil(void* context) {
  long long left = *static_cast<long long*>(context) - Now();
  if (left <= 0) return false;
  Select(g_state.output_fd, true, static_cast<int>(left), nullptr);
  return true;
}

// Writes `data` whole, waiting for the terminal at most `limit_ms` in all;
// what it has not taken by then is dropped, as is everything once the
// terminal went away.  Safe in a signal handler.
void WriteWithin(const char* data, std::size_t size, int limit_ms) {
  int saved_errno = errno;
  long long until = Now() + limit_ms;
  WriteAllWaiting(g_state.output_fd, data, size, WaitUntil, &until);
  errno = saved_errno;
}

// The user's own screen back, when the program's screen was drawn on the
// alternate screen, waiting for the terminal at most `limit_ms`.  Safe in a
// signal handler.
void LeaveAlternateScreen(int limit_ms) {
  if (!g_state.alternate) return;
  WriteWithin(kLeaveAlternate.data(), kLeaveAlternate.size(), limit_ms);
  g_state.alternate = 0;
}

// Milliseconds left on the way out (at least 0).
int WayOutLeft() {
  long long left = g_state.way_out_until - Now();
  return left > 0 ? static_cast<int>(left) : 0;
}

// ===========================================================================
// Raw mode
//
// Undone in the program's own flow (LeaveRawMode), or in a hurry from a
// signal handler (a stop, an ending signal, a crash: RestoreNow), where only
// what is safe in a handler is done: one fixed write and the saved modes.
// That fixed write is the order every frame leaves (render.hpp) followed by
// the leaving move of the last frame sent and the way off the alternate
// screen, so the user's screen comes back (and, on a terminal without an
// alternate screen, the shell's next line stands below the screen) whatever
// ended the program.
// ===========================================================================

// Puts the terminal on standard input into raw mode (no echo, no line
// editing, no signals from keys, no flow control), keeping its modes; does
// nothing when standard input is not a terminal.
void EnterRawMode() {
  if (!::isatty(kInputFd) || ::tcgetattr(kInputFd, &g_state.saved_modes) != 0) return;
  termios& raw = g_state.raw_modes;
  raw = g_state.saved_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g_state.modes_known = 1;
  if (::tcsetattr(kInputFd, TCSADRAIN, &raw) == 0) g_state.raw = 1;
}

// Waits until the terminal has sent what it holds, at most `limit_ms`.
void DrainWithin(int limit_ms) {
  constexpr int kDrainLookMs = 5;
  long long until = Now() + limit_ms;
  for (;;) {
    int queued = 0;
    // TIOCOUTQ (Linux, the BSDs): the bytes the terminal still holds.
    if (::ioctl(g_state.output_fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
    if (Now() >= until) return;
    Select(kNoFile, false, kDrainLookMs, nullptr);
  }
}

// Keys typed into the program never reach the shell.
void DiscardUnreadInput() {
  if (g_state.modes_known) ::tcflush(kInputFd, TCIFLUSH);
}

// Gives the terminal its kept modes back, after the output drained (waiting
// for that at most `limit_ms`), and discards the input the program did not
// read.
void LeaveRawMode(int limit_ms) {
  if (g_state.raw) {
    DrainWithin(limit_ms);
    ::tcsetattr(kInputFd, TCSANOW, &g_state.saved_modes);
  }
  DiscardUnreadInput();
  g_state.raw = 0;
  g_state.modes_known = 0;
  g_state.leaving_move_length = 0;
}

// What a restore from a signal handler is for: the end of the program
// (unread input discarded as in LeaveRawMode) or a stop (the input was
// read before, KeepTypedBytes).
enum class Restore { kForTheEnd, kForAStop };

// Safe in a signal handler: the restore write (given up when the terminal
// takes no output for a moment), then the kept modes.
void RestoreNow(Restore restore) {
  int saved_errno = errno;
  WriteWithin(Console::Escape::kRestoreModes.data(), Console::Escape::kRestoreModes.size(),
              kHurriedWriteMs);
  WriteWithin(g_state.leaving_move, static_cast<std::size_t>(g_state.leaving_move_length),
              kHurriedWriteMs);
  LeaveAlternateScreen(kHurriedWriteMs);
  if (g_state.raw) ::tcsetattr(kInputFd, TCSANOW, &g_state.saved_modes);
  if (restore == Restore::kForTheEnd) DiscardUnreadInput();
  g_state.raw = 0;
  errno = saved_errno;
}

// Safe in a signal handler: raw mode again after a stop (nothing when the
// terminal never was in raw mode).
void EnterRawModeAgain() {
  int saved_errno = errno;
  if (g_state.modes_known && ::tcsetattr(kInputFd, TCSANOW, &g_state.raw_modes) == 0) {
    g_state.raw = 1;
  }
  errno = saved_errno;
}

// The leaving move of the frame just sent, for RestoreNow.  Called with the
// handled signals blocked.
void KeepLeavingMove(const Console::LeavingMove& move) {
  g_state.leaving_move_length = 0;
  std::size_t n =
      move.length < sizeof g_state.leaving_move ? move.length : sizeof g_state.leaving_move;
  for (std::size_t i = 0; i < n; ++i) g_state.leaving_move[i] = move.bytes[i];
  g_state.leaving_move_length = static_cast<sig_atomic_t>(n);
}

// ===========================================================================
// Signals
//
//   ending signals  every signal whose default action ends the program
//   and crashes     (SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1 ...,
//                   SIGINT; SIGSEGV, SIGABRT ...): the one handler of
//                   shared/files/ending_signals.hpp, installed at the program's
//                   start, which takes the way out (GiveTerminalBack: the
//                   fixed restore) and ends the program by the signal.
//                   Inside a wait they are only noted (NoteEndingSignalsOnly)
//                   and the wait ends the program by its own flow.
//   SIGWINCH        a redraw in the new size is due.
//   SIGTSTP         blocked from Start on: see "A stop" below.
//   SIGCONT         raw mode again and a redraw is due (also after SIGSTOP).
// ===========================================================================

// The ending signals, SIGTSTP, SIGCONT and SIGWINCH: blocked while a frame
// goes out, the mask of every handler.  (SIGTSTP stays blocked throughout.)
sigset_t Handled() {
  sigset_t set;
  sigemptyset(&set);
  ForEachEndingSignal([&set](int sig) { sigaddset(&set, sig); });
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  sigaddset(&set, SIGWINCH);
  return set;
}

void SetMask(int how, int sig) {
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(how, &only, nullptr);
}

// The signal's default action, now (also inside its own handler, where it
// is blocked).
void RaiseWithDefaultAction(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
  SetMask(SIG_UNBLOCK, sig);
  ::raise(sig);
}

// The window changed size: drawn anew at the next chance.
void OnResizeSignal(int) {
  g_state.resized = 1;
}

// Continued, after our own stop or after a SIGSTOP: the terminal may have
// been used meanwhile.
void OnContinueSignal(int) {
  EnterRawModeAgain();
  g_state.redraw = 1;
}

struct sigaction HandlerAction(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = Handled();
  action.sa_flags = 0;  // no SA_RESTART: a wait must see the signal
  return action;
}

// Installs the handlers of the terminal's own signals, keeping what was
// there, and blocks SIGTSTP.  (The ending and crash signals have the one
// handler of ending_signals.hpp, which takes the way out: RestoreNow below.)
void InstallSignals() {
  struct sigaction* old = g_state.old_actions;
  struct sigaction action = HandlerAction(OnResizeSignal);
  ::sigaction(SIGWINCH, &action, &old[SIGWINCH]);
  // A stop from outside waits blocked until the program takes it (TakeStop).
  sigset_t stop_only;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &stop_only, &before);
  g_state.stop_was_blocked = sigismember(&before, SIGTSTP) == 1;
  struct sigaction resume = HandlerAction(OnContinueSignal);
  ::sigaction(SIGCONT, &resume, &old[SIGCONT]);
}

// Puts back what InstallSignals found; a stop that still waits then acts.
void RemoveSignals() {
  const struct sigaction* old = g_state.old_actions;
  for (int sig : {SIGWINCH, SIGCONT}) ::sigaction(sig, &old[sig], nullptr);
  // A stop that still waits acts now, with the modes given back.
  if (!g_state.stop_was_blocked) SetMask(SIG_UNBLOCK, SIGTSTP);
}

// ===========================================================================
// Keys
//
// Read when standard input is known to have bytes, decoded (key_decoder.hpp)
// into one queue, and a lone ESC or an unfinished sequence ended once its
// time is up.  When standard input is not a terminal, keys are read from it
// as bytes the same way; once it has ended every key read gives Esc.
// ===========================================================================

Console::KeyQueue& Keys() {
  return g_state.keys;
}

// Forgets every key and every byte of a sequence begun.
void ResetKeys() {
  Console::ResetKeyDecoder(g_state.decoder, g_state.key_input);
  Console::ClearKeys(g_state.keys);
  g_state.input_ended = false;
}

// Room in the queue for what one read may bring.
bool HasRoom() {
  return Console::kKeyQueueSize - g_state.keys.count >= 2 * kReadChunk;
}

// True when standard input has bytes that were not read yet.
bool BytesWaiting() {
  return Select(kInputFd, false, 0, nullptr) > 0;
}

// Ctrl-Z typed on the terminal: the program's job stops as the terminal's
// own suspend key would stop it, by the stop signal to its process group,
// which the very next wait or refresh takes (TakeStop) once the keys read
// with it are queued.  From a pipe it stays a key.
bool SuspendKey() {
  if (!g_state.modes_known) return false;
  ::kill(0, SIGTSTP);
  return true;
}

// Queues decoded keys, answering Ctrl-L and Ctrl-Z here.
void Queue(const Console::DecodedKeys& keys) {
  for (int i = 0; i < keys.count; ++i) {
    int code = keys.codes[i];
    if (code == KeyCode::kExtended && i + 1 < keys.count) {
      Console::PushKey(g_state.keys, code);
      Console::PushKey(g_state.keys, keys.codes[++i]);
    } else if (code == kRedrawKey) {
      g_state.redraw = 1;
    } else if (code != kSuspendKey || !SuspendKey()) {
      Console::PushKey(g_state.keys, code);
    }
  }
}

void EndInput() {
  Queue(Console::FinishKeyInput(g_state.decoder));
  g_state.input_ended = true;
}

// Reads what standard input has (it is known to be ready) into the queue.
void ReadReady() {
  char bytes[kReadChunk];
  long n = ReadRetrying(kInputFd, bytes, sizeof bytes);
  if (n > 0) {
    for (long i = 0; i < n; ++i) {
      Queue(Console::FeedKeyByte(g_state.decoder, static_cast<unsigned char>(bytes[i])));
    }
    g_state.last_byte_ms = Now();
  } else if (n == 0 || n != -EAGAIN) {
    EndInput();
  }
}

// Ends a lone ESC or an unfinished sequence whose time is up; gives how
// long the decoder may still wait (-1: it holds nothing).  The time counts
// from the read that brought the last byte, and it is never up while more
// bytes wait unread (the program was busy meanwhile): they are read first.
int FinishTimedOutKey() {
  for (;;) {
    int limit = Console::KeyWaitLimit(g_state.decoder);
    if (limit < 0) return -1;
    long long silence = Now() - g_state.last_byte_ms;
    if (silence < limit) return limit - static_cast<int>(silence);
    if (g_state.input_ended || !HasRoom() || !BytesWaiting()) {
      Queue(Console::KeySilence(g_state.decoder, static_cast<int>(silence)));
      return -1;
    }
    ReadReady();
  }
}

// Before the terminal goes to the shell (a stop): the bytes the user typed
// and the program has not read yet are read into the key queue, for the
// program to take when it is continued; what finds no room is dropped.
// Either way none is left for the shell to read.
void KeepTypedBytes() {
  if (!g_state.modes_known) return;
  while (!g_state.input_ended && HasRoom() && BytesWaiting()) ReadReady();
  ::tcflush(kInputFd, TCIFLUSH);
}

// ===========================================================================
// A stop
//
// SIGTSTP from outside (kill -TSTP, a job-control shell) waits blocked until
// the terminal end takes it: in every wait (WaitStep) within kStopCheckMs,
// and at every refresh (Show).  No stop signal is ever made anew, so no
// SIGCONT is ever lost: a SIGCONT that comes before the stop is taken drops
// it, as the system drops a pending stop at a continue.  Ctrl-Z typed on
// the terminal (raw mode sends no signal) sends the stop signal to the
// program's process group, as the terminal's own suspend key would, and
// the next wait or refresh, right after the read that brought it, takes it
// (Keys, SuspendKey).  Before the terminal goes to the shell, the bytes
// typed and not read yet are read into the key queue (KeepTypedBytes).
// ===========================================================================

// True when a stop from outside waits, blocked.
bool StopPending() {
  sigset_t pending;
  return sigpending(&pending) == 0 && sigismember(&pending, SIGTSTP) == 1;
}

// Acts on a stop that waits: the modes given back, then the very signal
// that waits stops the program (unless a SIGCONT dropped it meanwhile).
// Raw mode again afterwards, and a redraw of everything is due.
void TakeStop() {
  if (!StopPending()) return;
  int saved_errno = errno;
  KeepTypedBytes();
  RestoreNow(Restore::kForAStop);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  struct sigaction kept {};
  ::sigaction(SIGTSTP, &default_action, &kept);
  SetMask(SIG_UNBLOCK, SIGTSTP);  // stops here, unless a SIGCONT dropped the stop meanwhile
  SetMask(SIG_BLOCK, SIGTSTP);
  ::sigaction(SIGTSTP, &kept, nullptr);
  EnterRawModeAgain();
  g_state.redraw = 1;
  errno = saved_errno;
}

// The redraw after a continue counts as done; true when one was due.
bool TakeRedraw() {
  bool due = g_state.redraw != 0;
  g_state.redraw = 0;
  return due;
}

// The mask a wait lets the signals through with: `outside` but SIGTSTP,
// which waits blocked until the wait takes it.
sigset_t WaitMask(const sigset_t& outside) {
  sigset_t mask = outside;
  sigaddset(&mask, SIGTSTP);
  return mask;
}

// One step of a wait in the program's flow, with the handled signals
// blocked: a stop that waits is taken before and after, and the wait itself
// lets the signals through with `wait_mask`, at most kStopCheckMs (with
// `and_keys`, standard input that can be read ends it too).  Gives what
// pselect gives, with its errno in `error`.
int WaitStep(int fd, bool for_writing, int timeout_ms, const sigset_t& wait_mask, int& error,
             bool and_keys = false) {
  if (timeout_ms < 0 || timeout_ms > kStopCheckMs) timeout_ms = kStopCheckMs;
  TakeStop();
  NoteEndingSignalsOnly(true);
  int n = Select(fd, for_writing, timeout_ms, &wait_mask, and_keys);
  error = errno;
  NoteEndingSignalsOnly(false);
  TakeStop();
  return n;
}

// ===========================================================================
// Frames
// ===========================================================================

// While a frame finds no room: one step of a wait for it with the mask in
// `context` (the signals let through and only noted); false when the frame
// is to be cut short: an ending signal to act on, a redraw due after a
// continue, or the time of the way out up.
bool WaitForRoom(void* context) {
  if (NotedEndingSignal() || g_state.redraw) return false;
  int timeout_ms = -1;
  if (g_state.way_out_until != 0) {
    timeout_ms = WayOutLeft();
    if (timeout_ms == 0) return false;
  }
  int error;
  WaitStep(g_state.output_fd, true, timeout_ms, *static_cast<const sigset_t*>(context), error);
  return true;
}

// Writes a frame with the handled signals blocked; while the terminal takes
// nothing it waits with `wait_mask` (WaitForRoom).  False when the frame was
// cut short (see WaitForRoom) or the terminal is gone.
bool WriteFrame(const char* data, std::size_t size, const sigset_t& wait_mask) {
  sigset_t mask = wait_mask;
  return WriteAllWaiting(g_state.output_fd, data, size, WaitForRoom, &mask) == 0;
}

void TerminalSize(int& columns, int& rows) {
  winsize size{};
  // TIOCGWINSZ: every Unix has it; POSIX only since 2024 (tcgetwinsize).
  const bool known = ::ioctl(kOutputFd, TIOCGWINSZ, &size) == 0;
  columns = known ? size.ws_col : 0;
  rows = known ? size.ws_row : 0;
}

// The frame about to go out is whole-screen: it enters the alternate screen
// first (the user's screen stays as it was beneath).
void EnterAlternateScreen() {
  Console::Frame& frame = g_state.frame;
  const std::size_t n = kEnterAlternate.size();
  if (frame.length + n > sizeof frame.bytes) return;  // a frame is far smaller
  std::memmove(frame.bytes + n, frame.bytes, frame.length);
  std::memcpy(frame.bytes, kEnterAlternate.data(), n);
  frame.length += n;
  g_state.alternate = 1;
}

// How a frame is drawn: the small-window notice while the program runs, the
// top left part of the screen for the last frame.
enum class Fit { kNoticeWhenSmall, kClip };

bool ShowingNotice() {
  return g_state.picture.valid && g_state.picture.notice;
}

// One refresh: one write.  The handled signals wait until it is out, so that
// their restore never lands in the middle of a sequence, except while the
// terminal takes no output: then they are let through (and noted), and a
// frame cut short by one leaves what the terminal shows unknown.  A stop
// and continue meanwhile draws everything anew at once.
void ShowFitted(const Console::Screen& screen, Fit fit) {
  if (!g_state.started) return;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (TakeRedraw()) Console::ForgetPicture(g_state.picture);
    const bool notice_before = ShowingNotice();
    Console::TerminalView view{0, 0, g_state.glyphs, std::string_view()};
    TerminalSize(view.columns, view.rows);
    if (fit == Fit::kNoticeWhenSmall) {
      view.program_name = {g_state.program_name, g_state.program_name_length};
    }
    Console::RenderFrame(screen, view, g_state.bell, g_state.picture, g_state.frame);
    g_state.bell = false;
    if (g_state.picture.valid && !g_state.alternate) EnterAlternateScreen();
    // Keys typed for a screen the user no longer sees are dropped.
    if (ShowingNotice() && !notice_before) Console::ClearKeys(Keys());
    if (g_state.frame.length == 0) return;
    Console::LeavingMove leaving;
    Console::RenderLeavingMove(g_state.picture, leaving);
    sigset_t block = Handled();
    sigset_t old;
    sigprocmask(SIG_BLOCK, &block, &old);
    const bool whole = WriteFrame(g_state.frame.bytes, g_state.frame.length, WaitMask(old));
    if (whole) KeepLeavingMove(leaving);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (whole) return;
    Console::ForgetPicture(g_state.picture);
    if (!g_state.redraw || NotedEndingSignal()) return;
  }
}

void ActOnEndingSignal();  // The way out

// A stop from outside is taken at every refresh too (the program at work).
void Show(const Console::Screen& screen) {
  if (g_state.way_out_until == 0) TakeStop();
  ShowFitted(screen, Fit::kNoticeWhenSmall);
  if (g_state.way_out_until == 0) ActOnEndingSignal();
}

// ===========================================================================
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
// ===========================================================================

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

enum class EndingFrom { kProgram };

// The way out (way_out.hpp) from the program's own flow: a conversion cut
// short leaves the import file as it was, and Stop gives the terminal back.
[[noreturn]] void EndProgram(Ending ending, EndingFrom) {
  TakeWayOut(WayOutFrom::kProgram);
  if (ending.signal != 0) RaiseWithDefaultAction(ending.signal);
  std::exit(ending.exit_code);
}

// The console's end_program: Ctrl-C read as a key with break checking on.
void EndByBreakKey(int exit_code) {
  EndProgram(ByExitCode(exit_code), EndingFrom::kProgram);
}

// How an ending signal ends the program: by that signal (SIGINT too; in
// raw mode it never comes from the Ctrl-C key, which reads as a key).
Ending EndingOf(int sig) {
  return BySignal(sig);
}

// An ending signal noted during a wait ends the program by the normal path.
void ActOnEndingSignal() {
  int sig = NotedEndingSignal();
  if (sig != 0) {
    ForgetNotedEndingSignal();
    EndProgram(EndingOf(sig), EndingFrom::kProgram);
  }
}

// ===========================================================================
// Waits
// ===========================================================================

// What the signal handler noted, dealt with outside it.
void TakeSignals() {
  if (g_state.resized || g_state.redraw) {
    g_state.resized = 0;
    Show(Console::CurrentScreen());
  }
  ActOnEndingSignal();
}

enum WaitResult { kReady, kTimedOut, kInterrupted };

// The wait of the program's flow: until `fd` can be read (or, `for_writing`,
// written; kNoFile: none), `timeout_ms` have passed (-1: no limit) or a
// signal came, but at most kStopCheckMs: then it gives kTimedOut (the caller
// waits again); with `and_keys`, also until standard input can be read.
// What the signals noted is acted on before it returns.
WaitResult WaitFor(int timeout_ms, int fd, bool for_writing, bool and_keys = false) {
  sigset_t block = Handled();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &block, &old);
  WaitResult result = kInterrupted;
  if (!g_state.resized && !g_state.redraw && !NotedEndingSignal()) {
    int error = 0;
    int n = WaitStep(fd, for_writing, timeout_ms, WaitMask(old), error, and_keys);
    if (n > 0) {
      result = kReady;
    } else if (n == 0) {
      result = kTimedOut;
    } else {
      // A broken file (closed, say) is left to read() or write(), which end it.
      result = error == EINTR || fd == kNoFile ? kInterrupted : kReady;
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
  if (g_state.quit_from_notice != nullptr) g_state.quit_from_notice();
  EndProgram(ByExitCode(1), EndingFrom::kProgram);
}

void TakeKeysUnderNotice() {
  if (g_state.input_ended) return;  // a script that ended reads Esc, notice or not
  while (Console::HasKeys(Keys())) {
    int code = Console::PopKey(Keys());
    if (code == KeyCode::kExtended) {
      if (Console::HasKeys(Keys())) Console::PopKey(Keys());
    } else if (code == KeyCode::kEsc) {
      QuitFromNotice();
    } else if (code == KeyCode::kCtrlC && g_state.break_check) {
      EndProgram(ByExitCode(Console::kBreakExitCode), EndingFrom::kProgram);
    }
  }
}

int WaitKey() {
  for (;;) {
    if (ShowingNotice()) TakeKeysUnderNotice();
    if (Console::HasKeys(Keys())) return Console::PopKey(Keys());
    if (g_state.input_ended) return KeyCode::kEsc;
    int timeout = FinishTimedOutKey();
    if (Console::HasKeys(Keys())) continue;
    if (!HasRoom()) {
      WaitFor(-1, kNoFile, false);
    } else if (WaitFor(timeout, kInputFd, false) == kReady) {
      ReadReady();
    }
  }
}

int PeekKey() {
  for (int reads = 0; !Console::HasKeys(Keys()) && !g_state.input_ended && reads < 16; ++reads) {
    if (WaitFor(0, kInputFd, false) != kReady) break;
    ReadReady();
  }
  if (!Console::HasKeys(Keys()) && !g_state.input_ended) FinishTimedOutKey();
  if (ShowingNotice()) TakeKeysUnderNotice();
  return Console::HasKeys(Keys()) ? Console::FirstKey(Keys()) : Console::kNoKey;
}

void PauseFor(int milliseconds) {
  long long until = Now() + milliseconds;
  for (;;) {
    long long left = until - Now();
    if (left <= 0) return;
    WaitFor(static_cast<int>(left), kNoFile, false);
  }
}

// ===========================================================================
// Start and stop
// ===========================================================================

void BreakCheckChanged(bool on) {
  g_state.break_check = on ? 1 : 0;
}

void ToneOn(int) {
  g_state.bell = true;
}
void ToneOff() {}

constexpr Console::ConsoleEnd kTerminalEnd = {Show,    WaitKey,  PeekKey, BreakCheckChanged, ToneOn,
                                              ToneOff, PauseFor, Now,     EndByBreakKey};

// The terminal end's step of the way out: from the program's flow the last
// screen is drawn and the modes given back (Stop); from a signal handler
// (an ending signal while the program works, a crash) only what is safe
// there, the fixed restore and the kept modes, and only while the terminal
// is not given back yet.
void GiveTerminalBack(WayOutFrom from) {
  if (from != WayOutFrom::kSignalHandler) {
    Stop();
  } else if (g_state.raw || g_state.alternate) {
    RestoreNow(Restore::kForTheEnd);
  }
}

}  // namespace

void Start(std::string_view program_name) {
  if (g_state.started) return;
  g_state.program_name_length = 0;
  for (char c : program_name.substr(0, sizeof g_state.program_name)) {
    g_state.program_name[g_state.program_name_length++] = c;
  }
  g_state.glyphs = Console::TerminalGlyphSet();
  g_state.key_input.escape_ms = Console::EscapeWaitFrom(std::getenv("ESCDELAY"));
  g_state.key_input.utf8 = g_state.glyphs == Console::GlyphSet::kUtf8;
  TakeRedraw();
  ResetKeys();
  g_state.bell = false;
  Console::ForgetPicture(g_state.picture);
  g_state.way_out_until = 0;
  OpenOutput();
  EnterRawMode();
  InstallSignals();
  AddWayOutStep(GiveTerminalBack);
  g_state.started = true;
  Console::UseEnd(kTerminalEnd, Console::kStartAttribute);
}

void WaitForFile(int fd, bool for_writing) {
  if (!g_state.started || fd >= FD_SETSIZE) return;
  Console::Refresh();
  // The keyboard is read meanwhile, so that Ctrl-Z and Ctrl-L are answered
  // while a file keeps the program waiting; the other keys are queued.
  const bool and_keys = !g_state.input_ended && HasRoom();
  WaitFor(-1, fd < 0 ? kNoFile : fd, for_writing, and_keys);
  if (and_keys && BytesWaiting()) ReadReady();
}

void SetQuitFromNotice(void (*quit)()) {
  g_state.quit_from_notice = quit;
}

void Stop() {
  if (!g_state.started) return;
  g_state.way_out_until = Now() + kWayOutMs;
  ShowFitted(Console::CurrentScreen(), Fit::kClip);
  if (g_state.clear_at_stop && g_state.alternate) {
    WriteWithin(kClearPicture.data(), kClearPicture.size(), WayOutLeft());
  } else {
    WriteWithin(g_state.leaving_move, static_cast<std::size_t>(g_state.leaving_move_length),
                WayOutLeft());
  }
  g_state.clear_at_stop = false;
  LeaveAlternateScreen(WayOutLeft());
  g_state.started = false;
  Console::DropEnd();
  LeaveRawMode(WayOutLeft());
  RemoveSignals();
  CloseOutput();
  g_state.way_out_until = 0;
  // An ending signal that came on the way out still ends the program by it.
  int sig = NotedEndingSignal();
  if (sig != 0) {
    ForgetNotedEndingSignal();
    Ending ending = EndingOf(sig);
    if (ending.signal != 0) RaiseWithDefaultAction(ending.signal);
    ::_exit(ending.exit_code);
  }
}

void StopClearing() {
  g_state.clear_at_stop = g_state.started;
  Stop();
}

}  // namespace Terminal
