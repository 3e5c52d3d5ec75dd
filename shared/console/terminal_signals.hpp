// The signals of the terminal end: which it handles, and the handlers that
// need no more than raw_mode.hpp.
//
//   ending signals  every signal whose default action ends the program
//                   (SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1,
//                   SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,
//                   the real-time signals ..., and SIGINT); the terminal end
//                   hands them, and SIGWINCH, to its own handler.  SIGXFSZ is
//                   left out: it is ignored, so a file grown too large fails
//                   its write instead.
//   SIGTSTP         blocked from Install on: a stop from outside waits
//                   until the terminal end takes it (StopAsPending), at its
//                   waits and refreshes: the modes given back, then that
//                   very signal stops the program; continued, raw mode
//                   again and a redraw of everything is due.  No stop
//                   signal is ever made anew, so no SIGCONT is ever lost.
//   SIGCONT         raw mode again and a redraw is due (also after SIGSTOP).
//   crashes         the fixed restore, then the signal's default action.
#ifndef LADLE_SHARED_CONSOLE_TERMINAL_SIGNALS_HPP
#define LADLE_SHARED_CONSOLE_TERMINAL_SIGNALS_HPP

#include <signal.h>

namespace TerminalSignals {

// The ending signals, SIGTSTP, SIGCONT and SIGWINCH: blocked while a frame
// goes out, the mask of every handler.  (SIGTSTP stays blocked throughout.)
sigset_t Handled();
// Installs `on_end` for the ending signals and SIGWINCH and the handlers
// above, keeping what was there (crash handlers that others installed stay).
void Install(void (*on_end)(int));
// Puts back what Install found; a stop that still waits then acts.
void Remove();
// The signal's default action, now (also inside its own handler, where it
// is blocked).
void RaiseWithDefaultAction(int sig);
// True when a stop from outside waits, blocked.
bool StopPending();
// Acts on it: the modes given back, then the very signal that waits stops
// the program.  A SIGCONT that came after it, at any moment, has already
// dropped it (the system drops a pending stop at a SIGCONT), and the
// program goes on.  Raw mode again afterwards, and a redraw of everything
// is due.
void StopAsPending();
// True when the program was continued after a stop and nothing redrew yet.
bool RedrawDue();
// The same, and the redraw counts as done.
bool TakeRedraw();

}  // namespace TerminalSignals

#endif  // LADLE_SHARED_CONSOLE_TERMINAL_SIGNALS_HPP
