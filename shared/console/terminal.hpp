// The terminal end of the console: the screen drawn on the terminal with
// ANSI escape sequences, keys read from standard input.
//
//   Terminal::Start("SIEVO");   // raw mode; the console now draws here
//   ... Console::ClearScreen(), Console::ReadKeyCode() ...
//   return 0;                   // the last screen is drawn and the modes restored
//
// Start puts a terminal on standard input into raw mode (no echo, no line
// editing, Ctrl-C and Ctrl-Z arrive as bytes) and plugs the terminal end into
// the console.  The terminal gets its modes back on every way out: Stop, the
// normal end of the program (exit or a return from main), the run-time error
// report (Start registers Stop with SetRunErrorCleanup), every signal whose
// default action ends the program (SIGTERM, SIGHUP, SIGQUIT, SIGPIPE when
// the screen's output closed, SIGALRM, SIGUSR1, SIGXCPU ..., the real-time
// signals) and crashes.  Those signals then end the program by that signal;
// SIGINT, with break checking on, ends it with exit code 255 and, with break
// checking off, reads as key code 3 (Ctrl-C itself arrives as byte 3 in raw
// mode and reads the same way).  Ctrl-C and these signals all leave by one
// path (EndProgram in terminal.cpp): the last screen is drawn when the
// program is waiting for a key or a pause, and the modes are restored.
// SIGXFSZ is not among them (it is ignored).
//
// SIGTSTP from outside (kill -TSTP, a job-control shell) gives the terminal
// its modes back and stops the program; when it is continued (SIGCONT), raw
// mode again and the whole screen is drawn anew.  Ctrl-Z typed stays a key.
//
// On every way out the cursor is left at column 1 of the row below the last
// row that shows text (render.hpp, RenderLeavingMove), so the shell's next
// line stands below the screen.
//
// The screen is drawn into the terminal's normal screen (no alternate
// screen), so the last screen stays visible after the program.  Glyphs go out
// in UTF-8 or, when the locale's character set is not UTF-8, as ASCII
// stand-ins (terminal_glyphs.hpp).  While the terminal is smaller than 80x25
// it shows a notice instead, "NAME needs a window of at least 80x25 (this one
// is 60x20).", and the keys typed meanwhile wait: KeyWaiting is false and a
// key wait goes on waiting until the terminal is large enough again, then
// the screen is drawn and the keys are read in the order typed.  The last
// frame, on the way out, shows the top left part of the screen instead.
// The size is checked at every refresh, and a resize redraws everything.
// Only cells that changed are sent, all in one write per refresh; nothing at
// all is sent before the program first writes, clears or moves the cursor.
// The frames and their escape sequences are rendered by render.hpp.
//
// When standard input is not a terminal, keys are read from it as bytes with
// the same decoding (a script can drive the program), and once it has ended
// every ReadKeyCode gives Esc and KeyWaiting is false, so the program cannot
// hang on a closed input (nor are keys held for a small window any more).
// The screen always goes to standard output as ANSI.
#ifndef LADLE_SHARED_CONSOLE_TERMINAL_HPP
#define LADLE_SHARED_CONSOLE_TERMINAL_HPP

#include <string_view>

namespace Terminal {

// Starts the console on the process's terminal (see above); the
// small-window notice names `program_name`.  A second call while started
// does nothing.
void Start(std::string_view program_name);
// Draws the last screen, restores the terminal's modes and unplugs the end.
// Harmless when not started.
void Stop();

}  // namespace Terminal

#endif  // LADLE_SHARED_CONSOLE_TERMINAL_HPP
