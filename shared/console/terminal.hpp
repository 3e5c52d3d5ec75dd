// The terminal end of the console: the screen drawn on the terminal with
// ANSI escape sequences, keys read from standard input.
//
//   Terminal::Start();          // raw mode; the console now draws here
//   ... Console::ClearScreen(), Console::ReadKeyCode() ...
//   return 0;                   // the last screen is drawn and the modes restored
//
// Start puts a terminal on standard input into raw mode (no echo, no line
// editing, Ctrl-C and Ctrl-Z arrive as bytes) and plugs the terminal end into
// the console.  The terminal gets its modes back on every way out: Stop, the
// normal end of the program (exit or a return from main), the run-time error
// report (Start registers Stop with SetRunErrorCleanup), SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE (the screen's output closed) and SIGINT, and crashes.
// SIGTERM, SIGHUP, SIGQUIT and SIGPIPE then end the program by that signal;
// SIGINT, with break checking on, ends it with exit code 255 and, with break
// checking off, reads as key code 3 (Ctrl-C itself arrives as byte 3 in raw
// mode and reads the same way).  Ctrl-C and these signals all leave by one
// path (EndProgram in terminal.cpp): the last screen is drawn when the
// program is waiting for a key or a pause, and the modes are restored.
//
// The screen is drawn into the terminal's normal screen (no alternate
// screen), so the last screen stays visible after the program.  A terminal
// smaller than 80x25 shows the top left part of the screen; the size is
// checked at every refresh, and a resize redraws everything.  Only cells
// that changed are sent, all in one write per refresh; nothing at all is
// sent before the program first writes, clears or moves the cursor.  The
// frames and their escape sequences are rendered by render.hpp.
//
// When standard input is not a terminal, keys are read from it as bytes with
// the same decoding (a script can drive the program), and once it has ended
// every ReadKeyCode gives Esc and KeyWaiting is false, so the program cannot
// hang on a closed input.  The screen always goes to standard output as ANSI,
// also when that is not a terminal (a file or a pipe gets the same stream,
// drawn for 80x25).
#ifndef LADLE_SHARED_CONSOLE_TERMINAL_HPP
#define LADLE_SHARED_CONSOLE_TERMINAL_HPP

namespace Terminal {

// Starts the console on the process's terminal (see above).  A second call
// while started does nothing.
void Start();
// Draws the last screen, restores the terminal's modes and unplugs the end.
// Harmless when not started.
void Stop();

}  // namespace Terminal

#endif  // LADLE_SHARED_CONSOLE_TERMINAL_HPP
