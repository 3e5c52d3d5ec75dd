// The signals that end a program, the one installer of their handlers, and
// the end by one of them once the program has put its things in order.
//
// Both converters, in every mode, take these signals in one way: the
// handler takes the way out (way_out.hpp: the import file put back, the
// screens' terminal given back) and ends the program by the very signal,
// so that a shell sees the death by it (130 for Ctrl-C) and stops its loop.
// A crash signal (SIGSEGV, SIGABRT ...) takes the same way out, then dies by
// its default action, a core dump still possible.  A signal ignored when the
// program started (a job of a script started with "&", a SIGHUP ignored by
// nohup) stays ignored.  SIGXFSZ is not among them: it is ignored, so a
// file grown too large fails its write instead.  The real-time signals are
// left as they are: nothing sends them to these programs.
#ifndef LADLE_SHARED_FILES_ENDING_SIGNALS_HPP
#define LADLE_SHARED_FILES_ENDING_SIGNALS_HPP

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

// The signals of a program gone wrong.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// Calls `act` with each signal whose default ends the program.
template <typename Act>
void ForEachEndingSignal(Act act) {
  for (int sig : kEndingSignals) act(sig);
}

// Installs the handlers (the start-up does, once): every ending signal not
// ignored at the start, and every crash signal whose handler is still the
// default (a sanitizer's or a debugger's stays).  `own_broken_pipe_fails`:
// a write of the program's own to a reader that went away fails (EPIPE)
// instead of ending it, while SIGPIPE sent by another program still ends it.
void InstallEndingSignals(bool own_broken_pipe_fails);

// While on (a wait of the screens, which ends the program by its own flow),
// an ending signal is only noted, not acted on.
void NoteEndingSignalsOnly(bool on);
// The ending signal noted meanwhile (0: none), and forgetting it.
int NotedEndingSignal();
void ForgetNotedEndingSignal();

// Ends the process by `sig` with its default action, now (also inside the
// signal's own handler, where it is blocked); should the signal not end it,
// exit code 128 + sig.  Safe in a signal handler.
[[noreturn]] void EndBySignal(int sig);

#endif  // LADLE_SHARED_FILES_ENDING_SIGNALS_HPP
