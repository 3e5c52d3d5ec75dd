/*
 * Ends the process by a signal, restoring its default action before unblocking it, so no earlier
 * handler runs again.
 */
#include "shared/ending_signals.hpp"

#include <unistd.h>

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
