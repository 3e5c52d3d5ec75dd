#include "shared/console/terminal_signals.hpp"

#include <cerrno>

#include "shared/console/raw_mode.hpp"

namespace TerminalSignals {
namespace {

// Every signal whose default action ends the program (the real-time signals
// too, see ForEachEndSignal).  SIGPIPE: the screen's output was closed (a
// pipe whose reader went away).  SIGXFSZ is left out: it is ignored, so
// that a file grown too large fails its write instead.
constexpr int kEndSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1,
    SIGUSR2,   SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
struct sigaction g_old_actions[NSIG];

volatile sig_atomic_t g_redraw = 0;  // continued after a stop: draw everything
bool g_stop_was_blocked = false;     // SIGTSTP was blocked before Install

// Calls `act` with each signal whose default ends the program.
template <typename Act>
void ForEachEndSignal(Act act) {
  for (int sig : kEndSignals) act(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) act(sig);
}

}  // namespace

// The signal's default action, now (also inside its own handler, where it
// is blocked).
void RaiseWithDefaultAction(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
}

// The signals the terminal end handles besides the crashes: the ending
// ones, a stop from outside and the continue after it, a resize.
sigset_t Handled() {
  sigset_t set;
  sigemptyset(&set);
  ForEachEndSignal([&set](int sig) { sigaddset(&set, sig); });
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  sigaddset(&set, SIGWINCH);
  return set;
}

namespace {

void OnCrashSignal(int sig) {
  RawMode::RestoreNow(RawMode::Restore::kForTheEnd);
  ::raise(sig);  // the handler was reset to the default on entry
}

struct sigaction HandlerAction(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = Handled();
  action.sa_flags = 0;  // no SA_RESTART: a wait must see the signal
  return action;
}

void SetMask(int how, int sig) {
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(how, &only, nullptr);
}

// Continued, after our own stop or after a SIGSTOP: the terminal may have
// been used meanwhile.
void OnContinueSignal(int) {
  RawMode::EnterAgain();
  g_redraw = 1;
}

}  // namespace

void Install(void (*on_end)(int)) {
  struct sigaction action = HandlerAction(on_end);
  ForEachEndSignal([&action](int sig) { ::sigaction(sig, &action, &g_old_actions[sig]); });
  ::sigaction(SIGWINCH, &action, &g_old_actions[SIGWINCH]);
  // A stop from outside waits blocked until the program takes it (StopAsPending).
  sigset_t stop_only;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &stop_only, &before);
  g_stop_was_blocked = sigismember(&before, SIGTSTP) == 1;
  struct sigaction resume = HandlerAction(OnContinueSignal);
  ::sigaction(SIGCONT, &resume, &g_old_actions[SIGCONT]);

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

void Remove() {
  ForEachEndSignal([](int sig) { ::sigaction(sig, &g_old_actions[sig], nullptr); });
  for (int sig : {SIGWINCH, SIGCONT}) ::sigaction(sig, &g_old_actions[sig], nullptr);
  // A stop that still waits acts now, with the modes given back.
  if (!g_stop_was_blocked) SetMask(SIG_UNBLOCK, SIGTSTP);
  for (int sig : kCrashSignals) ::sigaction(sig, &g_old_actions[sig], nullptr);
}

bool StopPending() {
  sigset_t pending;
  return sigpending(&pending) == 0 && sigismember(&pending, SIGTSTP) == 1;
}

void StopAsPending() {
  int saved_errno = errno;
  RawMode::RestoreNow(RawMode::Restore::kForAStop);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  struct sigaction kept {};
  ::sigaction(SIGTSTP, &default_action, &kept);
  SetMask(SIG_UNBLOCK, SIGTSTP);  // stops here, unless a SIGCONT dropped the stop meanwhile
  SetMask(SIG_BLOCK, SIGTSTP);
  ::sigaction(SIGTSTP, &kept, nullptr);
  RawMode::EnterAgain();
  g_redraw = 1;
  errno = saved_errno;
}

bool RedrawDue() {
  return g_redraw != 0;
}

bool TakeRedraw() {
  bool due = g_redraw != 0;
  g_redraw = 0;
  return due;
}

}  // namespace TerminalSignals
