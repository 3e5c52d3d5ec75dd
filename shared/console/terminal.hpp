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
// report, every signal whose default action ends the program (SIGTERM,
// SIGHUP, SIGQUIT, SIGPIPE when the screen's output closed, SIGALRM,
// SIGUSR1, SIGXCPU ..., and SIGINT from another process) and crashes: Start
// adds the terminal end's step to the way out (way_out.hpp), which all of
// them take; the signals have the one handler of ending_signals.hpp, which
// the program's start installs (a signal ignored then stays ignored).  Those signals then
// end the program by that signal.  The Ctrl-C key sends no signal in raw
// mode: it arrives as byte 3, which with break checking on ends the program
// with exit code 255 and with break checking off is key code 3.  Ctrl-C and
// these signals all leave by one path (EndProgram in terminal.cpp): the last
// screen is drawn when the program is waiting for a key or a pause, and the
// modes are restored.  SIGXFSZ is not among them (it is ignored).
//
// SIGTSTP from outside (kill -TSTP, a job-control shell) gives the terminal
// its modes back and stops the program; when it is continued, raw mode again
// and the whole screen is drawn anew.  The stop waits blocked until the
// terminal end takes it: in every wait (for a key, a pause, a terminal that
// takes no output, a file of WaitForFile) within kStopCheckMs, and at every
// refresh.  A SIGCONT that comes before the stop is taken drops it, as the
// system drops a stop at a continue: a continue is never lost.  Ctrl-Z typed
// on the terminal stops the program's job the same way, as the terminal's
// own suspend key would (from a pipe it stays a key); Ctrl-L typed draws the
// whole screen anew.  Neither ever reaches the program as a key.  Before
// every stop the bytes typed that the program has not read yet are read
// and kept for it (what finds no room in the key queue is dropped), so the
// shell never reads them.
//
// The screen's bytes go out through a description of the terminal that
// never blocks (terminal.cpp, "Output"): while the terminal takes no output
// (its output paused, a stalled link) the program waits with the signals
// let through, so every ending signal still ends it, and the way out waits
// at most kWayOutMs (terminal.cpp) for the terminal before it gives the
// modes back regardless.  On every way out the input the program did not
// read is discarded: no key typed into the program reaches the shell.
//
// The screen is drawn on the terminal's alternate screen (ESC [ ? 1049 h,
// entered with the first frame), so the user's own screen and cursor come
// back as they were on every way out and at a stop (ESC [ ? 1049 l), and
// what the program writes after Stop stands on the user's screen, in its
// scrollback.  Before the alternate screen is left the cursor is put at
// column 1 of the row below the last row that shows text (render.hpp,
// RenderLeavingMove), so that on a terminal without an alternate screen the
// shell's next line stands below the screen.  Glyphs go out in UTF-8 or,
// when the locale's character set is not UTF-8, as ASCII stand-ins
// (terminal_text.hpp); keys beyond ASCII are read in UTF-8 in the first
// case (key_decoder.hpp).
//
// An ESC waits for the rest of its sequence as many milliseconds as the
// environment variable ESCDELAY gives (read once, at Start: 1 to 5 digits,
// at most 10000; anything else, or none, is 100), as in curses programs.  A terminal of 80x24 shows
// rows 2 to 25 of the screen (row 1 is left blank by the programs).  While the terminal is smaller
// than that it shows a notice instead, "NAME needs a window of at least 80x24 (this one is 60x20).
// Enlarge it, or press Esc to quit.", wrapped to the window; Esc typed meanwhile ends the program
// (the hook of SetQuitFromNotice, else exit code 1) and every other key is dropped, so nothing
// typed blind is acted on once the window is large enough again. The last frame, on the way out,
// shows the top left part of the screen instead.  The size is checked at every refresh, and a
// resize redraws everything.  Only cells that changed are sent, all in one write per refresh;
// nothing at all is sent before the program first writes, clears or moves the cursor.  The frames
// and their escape sequences are rendered by render.hpp.
//
// When standard input is not a terminal, keys are read from it as bytes with
// the same decoding (a script can drive the program), and once it has ended
// every ReadKeyCode gives Esc and KeyWaiting is false, so the program cannot
// hang on a closed input (nor are keys dropped for a small window any more).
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
// Stop, but the program's picture is cleared (ESC [ 2 J, the cursor home)
// before the alternate screen is left: for a program that writes its
// outcome on the user's screen next, which a terminal without an alternate
// screen (one that ignores ESC [ ? 1049 h) then shows once, on a clear
// screen.  Terminals that have the alternate screen show no difference.
void StopClearing();
// Draws the screen, then waits a moment (kStopCheckMs at most) or until `fd`
// can be read (or, `for_writing`, written; -1: for the moment alone),
// acting meanwhile on what comes as a key wait does: a resize redraws, a
// stop from outside stops, an ending signal ends the program, and keys
// typed are read (Ctrl-Z stops, Ctrl-L redraws, the others are queued).
// For a program whose files may keep it waiting (a pipe), called again as
// long as they do.  Returns at once when not started.
void WaitForFile(int fd, bool for_writing);
// What Esc typed at the small-window notice does: `quit` is called (it may
// put the screen in order and end the program itself); when it returns, or
// when none is set, the program ends with exit code 1.
void SetQuitFromNotice(void (*quit)());

}  // namespace Terminal

#endif  // LADLE_SHARED_CONSOLE_TERMINAL_HPP
