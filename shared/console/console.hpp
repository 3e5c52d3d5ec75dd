// The console operations both programs draw and read keys with.
//
// They work on one 80x25 screen held in memory (screen.hpp) and reach the
// outside world through an end plugged in at start: the terminal end
// (terminal.hpp, Terminal::Start) or the test double (tests/support).  Until
// an end is plugged in, the operations work on the screen alone and every
// key read gives Esc.
//
// Columns and rows count from 1 at the top left.  Nothing is shown the moment
// it is written: the end shows the screen at a refresh, and a refresh happens
// by itself before every key wait, KeyWaiting, Pause, ToneOn and at the end
// of the program, or when asked for with Refresh / RefreshIfDue.
//
// Colours are numbers of the 16-colour PC palette (0 black, 1 blue, 2 green,
// 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 dark grey, 9 to 15 the
// bright forms, 14 yellow, 15 white).
#ifndef LADLE_SHARED_CONSOLE_CONSOLE_HPP
#define LADLE_SHARED_CONSOLE_CONSOLE_HPP

#include <string_view>

#include "shared/console/key_codes.hpp"
#include "shared/console/screen.hpp"

namespace Console {

// The attribute GetAttribute gives before anything is set: light grey on
// black, standing for the terminal's own colours (see SetAttribute).
constexpr unsigned char kStartAttribute = 0x07;

// Returned by ConsoleEnd::peek_key when no key waits.
constexpr int kNoKey = -1;

// The exit code of a program that Ctrl-C (Ctrl-Break) ended.
constexpr int kBreakExitCode = 255;

// What an end does for the console.  A plain table of procedures; every
// entry must be set.
struct ConsoleEnd {
  // Shows `screen` as it stands now.
  void (*show)(const Screen& screen);
  // Takes the next key code, waiting for it.  At the end of the input: Esc.
  int (*wait_key)();
  // The next key code without taking it, or kNoKey; never waits.
  int (*peek_key)();
  // Break checking switched on or off (for an end that watches Ctrl-C).
  void (*break_check_changed)(bool on);
  // A tone of `hertz` starts (the console shows the screen right after).
  void (*tone_on)(int hertz);
  // Silence.
  void (*tone_off)();
  // Returns after `milliseconds`.
  void (*pause)(int milliseconds);
  // A steady clock in milliseconds (only differences count).
  long long (*now_milliseconds)();
  // Ends the program with `exit_code` (Ctrl-C with break checking on),
  // giving back what the end changed; never returns.
  void (*end_program)(int exit_code);
};

// The one clock of the console layer, steady, in milliseconds (only
// differences count): the refresh timing, the terminal end's key timing and
// its pauses all count by it.
long long SteadyMilliseconds();

// An end_program for ends that change nothing outside the program: the
// normal end of the program (exit handlers run).
[[noreturn]] void ExitProgram(int exit_code);

// Plugs `end` in: the screen is reset (blank, cursor at 1,1, attribute
// `start_attribute` standing for the terminal's own colours) and break
// checking is on.  `end` must outlive its use.
void UseEnd(const ConsoleEnd& end, unsigned char start_attribute = kStartAttribute);
// Unplugs the end: the screen stays, nothing is shown any more, keys give Esc.
void DropEnd();

// The screen for reading (tests, ends).
const Screen& CurrentScreen();

// Screen blank in the current background; cursor at column 1, row 1.
void ClearScreen();
// From the cursor to the end of its row blank in the current background;
// the cursor stays.
void ClearToLineEnd();
// Cursor to `column`, `row`; a place off the screen leaves it where it was.
void MoveCursor(int column, int row);
int CursorColumn();
int CursorRow();
// Each byte takes one cell at the cursor in the current attribute and moves
// the cursor one column right; at column 80 the cursor goes on to column 1 of
// the next row.  With `line_end` the cursor then goes to column 1 of the next
// row.  On row 25 going on to the next row scrolls the screen up one row.
void WriteText(std::string_view text, bool line_end = false);
void WriteText(char character, bool line_end = false);
// 0 to 15: that foreground, no blink; 16 and up: the colour of the low four
// bits, blinking (only the low 8 bits of `colour` count).
void SetForeground(int colour);
// Only the low three bits count (0 to 7).
void SetBackground(int colour);
// The current attribute: foreground low 4 bits, background next 3, blink top.
unsigned char GetAttribute();
// Sets the current attribute.  The attribute GetAttribute gave at start
// stands for the terminal's own colours: what is written or cleared after
// setting it again shows in the terminal's defaults, so the screen the
// program leaves behind matches the terminal around it.
void SetAttribute(unsigned char attribute);
// Waits for a key (see key_codes.hpp): an extended key gives 0 and its scan
// code on the next call.  With break checking on, Ctrl-C ends the program
// with exit code 255 (kBreakExitCode) through the end's end_program.
int ReadKeyCode();
// True when a key waits; takes nothing.
bool KeyWaiting();
// The code ReadKeyCode would give next when a key waits, else kNoKey;
// takes nothing (for a loop that drops the keys already typed ahead).
int NextKeyCode();
// On at start: Ctrl-C (Ctrl-Break) ends the program with exit code 255.
// Off: Ctrl-C reads as key code 3.
void SetBreakCheck(bool on);
// A tone of `hertz` until ToneOff (a terminal rings its bell once).
void ToneOn(int hertz);
void ToneOff();
// A tone of `hertz` for `milliseconds`, the screen shown meanwhile.
void Tone(int hertz, int milliseconds);
// Shows the screen, then returns after `milliseconds`.
void Pause(int milliseconds);
// Shows the screen now.
void Refresh();
// Shows the screen when at least `milliseconds` have passed since it was
// last shown; for a loop that must not be slowed down by its progress line.
void RefreshIfDue(int milliseconds);

}  // namespace Console

#endif  // LADLE_SHARED_CONSOLE_CONSOLE_HPP
