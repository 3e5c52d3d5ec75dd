#include "shared/files/ending_signals.hpp"

#include <unistd.h>

#include <initializer_list>

#include "shared/files/way_out.hpp"

namespace {

// What the one handler of the ending signals works with.
struct Handling {
  volatile sig_atomic_t noting = 0;    // inside a wait: an ending signal is only noted
  volatile sig_atomic_t noted = 0;     // the ending signal noted, 0 for none
  bool own_broken_pipe_fails = false;  // our own write's SIGPIPE fails the write (EPIPE)
};

Handling g_handling;

void OnEndingSignal(int sig, siginfo_t* info, void*) {
  // The kernel's SIGPIPE for a write of our own comes as if sent by this
  // very process; the write then fails with EPIPE.
  if (sig == SIGPIPE && g_handling.own_broken_pipe_fails && info != nullptr &&
      info->si_code == SI_USER && info->si_pid == ::getpid()) {
    return;
  }
  if (g_handling.noting) {
    g_handling.noted = sig;
    return;
  }
  TakeWayOut(WayOutFrom::kSignalHandler);
  EndBySignal(sig);
}

// The handler was reset to the default on entry (SA_RESETHAND): the signal
// raised again is delivered as the handler returns, and ends the program
// (a fault met again on the return does the same).
void OnCrashSignal(int sig) {
  TakeWayOut(WayOutFrom::kSignalHandler);
  ::raise(sig);
}

}  // namespace

void InstallEndingSignals(bool own_broken_pipe_fails) {
  g_handling.own_broken_pipe_fails = own_broken_pipe_fails;
  struct sigaction action = {};
  action.sa_sigaction = OnEndingSignal;
  action.sa_flags = SA_SIGINFO;  // no SA_RESTART: a wait must see the signal
  sigemptyset(&action.sa_mask);
  ForEachEndingSignal([&action](int sig) { sigaddset(&action.sa_mask, sig); });
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&action.sa_mask, sig);
  // One call a signal (a program starts often: a loop over many small
  // files): the handler goes in, and where it replaced SIG_IGN it is taken
  // out again, with the signals held meanwhile, so that an ignored one that
  // comes then is still dropped.
  sigset_t before_mask;
  sigprocmask(SIG_BLOCK, &action.sa_mask, &before_mask);
  ForEachEndingSignal([&action](int sig) {
    struct sigaction before = {};
    if (sigaction(sig, &action, &before) == 0 && before.sa_handler == SIG_IGN) {
      sigaction(sig, &before, nullptr);
    }
  });
  struct sigaction crash = {};
  crash.sa_handler = OnCrashSignal;
  crash.sa_mask = action.sa_mask;
  crash.sa_flags = SA_RESETHAND;
  for (int sig : kCrashSignals) {
    struct sigaction before = {};
    if (sigaction(sig, &crash, &before) == 0 && before.sa_handler != SIG_DFL) {
      sigaction(sig, &before, nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &before_mask, nullptr);
}

void NoteEndingSignalsOnly(bool on) {
  g_handling.noting = on ? 1 : 0;
}

int NotedEndingSignal() {
  return g_handling.noted;
}

void ForgetNotedEndingSignal() {
  g_handling.noted = 0;
}

void EndBySignal(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}
