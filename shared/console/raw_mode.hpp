// The terminal end's one lasting change to the terminal, raw mode, and how
// it is undone: in the program's own flow, or in a hurry from a signal
// handler (a stop, an ending signal, a crash), where only what is safe in a
// handler is done: one fixed write and the saved modes.
//
// That fixed write is the order every frame leaves (render.hpp) followed by
// the leaving move of the last frame sent, so the shell's next line stands
// below the screen whatever ended the program.
#ifndef LADLE_SHARED_CONSOLE_RAW_MODE_HPP
#define LADLE_SHARED_CONSOLE_RAW_MODE_HPP

#include "shared/console/render.hpp"

namespace RawMode {

// Every write goes out through terminal_output.hpp, so none blocks for good.
//
// Puts the terminal on standard input into raw mode (no echo, no line
// editing, no signals from keys, no flow control), keeping its modes; does
// nothing when standard input is not a terminal.
void Enter();
// Gives the terminal its kept modes back, after the output drained (waiting
// for that at most `limit_ms`), and discards the input the program did not
// read, so that no key typed into the program reaches the shell.
void Leave(int limit_ms);
// What a restore from a signal handler is for: the end of the program
// (unread input discarded as in Leave) or a stop (the input stays).
enum class Restore { kForTheEnd, kForAStop };
// Safe in a signal handler: the restore write (given up when the terminal
// takes no output for a moment), then the kept modes.
void RestoreNow(Restore restore);
// Safe in a signal handler: raw mode again after a stop (nothing when the
// terminal never was in raw mode).
void EnterAgain();
// The leaving move of the frame just sent, for RestoreNow.  Called with the
// terminal end's signals blocked.
void KeepLeavingMove(const Console::LeavingMove& move);
// Writes the kept leaving move (the program's own way out), waiting at most
// `limit_ms` for the terminal.
void WriteLeavingMove(int limit_ms);

}  // namespace RawMode

#endif  // LADLE_SHARED_CONSOLE_RAW_MODE_HPP
