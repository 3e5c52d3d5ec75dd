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
//   SIGTSTP         the modes given back, then the program stops by the
//                   signal's default action; continued, raw mode again and a
//                   redraw of everything is due.
//   SIGCONT         raw mode again and a redraw is due (also after SIGSTOP).
//   crashes         the fixed restore, then the signal's default action.
#ifndef LADLE_SHARED_CONSOLE_TERMINAL_SIGNALS_HPP
#define LADLE_SHARED_CONSOLE_TERMINAL_SIGNALS_HPP

#include <signal.h>

namespace TerminalSignals {

// The ending signals, SIGTSTP, SIGCONT and SIGWINCH: blocked while a frame
// goes out, the mask of every handler.
sigset_t Handled();
// Installs `on_end` for the ending signals and SIGWINCH and the handlers
// above, keeping what was there (crash handlers that others installed stay).
void Install(void (*on_end)(int));
// Puts back what Install found.
void Remove();
// The signal's default action, now (also inside its own handler, where it
// is blocked).
void RaiseWithDefaultAction(int sig);
// True when the program was continued after a stop and nothing redrew yet.
bool RedrawDue();
// The same, and the redraw counts as done.
bool TakeRedraw();

}  // namespace TerminalSignals

#endif  // LADLE_SHARED_CONSOLE_TERMINAL_SIGNALS_HPP
