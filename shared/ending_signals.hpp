// The signals whose default action ends a program, and the end by one of
// them once the program has put its things in order.
//
// Both converters take these signals as a program of their kind must: the
// runs without a screen put the import file back (output_file.hpp) and end
// by the very signal, so that a shell sees the death by it (130 for Ctrl-C)
// and stops its loop; the screens' terminal end gives the terminal its modes
// back as well.  SIGXFSZ is not among them: it is ignored, so a file grown
// too large fails its write instead.
#ifndef LADLE_SHARED_ENDING_SIGNALS_HPP
#define LADLE_SHARED_ENDING_SIGNALS_HPP

#include <signal.h>

// SIGPIPE: a reader that went away (the screen's output closed, or the
// import file on standard output piped into a "| head").  SIGPWR and
// SIGSTKFLT are Linux's, not POSIX's.
constexpr int kEndingSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1,
    SIGUSR2,   SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Calls `act` with each signal whose default ends the program, the
// real-time signals included.
template <typename Act>
void ForEachEndingSignal(Act act) {
  for (int sig : kEndingSignals) act(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) act(sig);
}

// Ends the process by `sig` with its default action, now (also inside the
// signal's own handler, where it is blocked); should the signal not end it,
// exit code 128 + sig.  Safe in a signal handler.
[[noreturn]] void EndBySignal(int sig);

#endif  // LADLE_SHARED_ENDING_SIGNALS_HPP
