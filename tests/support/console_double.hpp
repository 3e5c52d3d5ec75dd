// The test double of the console: the console's own screen, a scripted
// keyboard, and a record of tones, pauses and refreshes.
//
//   ConsoleDouble::Start();                       // fresh screen, empty script
//   ConsoleDouble::TypeText("abc");
//   ConsoleDouble::TypeExtended(ScanCode::kLeft);
//   ConsoleDouble::TypeKeys({KeyCode::kEnter});
//   ... code under test ...
//   EXPECT_EQ(ConsoleDouble::RowText(15, 58, 20), "abc                 ");
//   EXPECT_EQ(ConsoleDouble::Attribute(58, 15), 0x0E);
//   EXPECT_EQ(ConsoleDouble::EventLog(), "tone 800, pause 50, tone off");
//
// Keys are read in the order they were typed; when the script runs out,
// ReadKeyCode gives Esc (27) and KeyWaiting is false, as at the end of a
// terminal's input.  The clock stands still except that Pause moves it on
// and AdvanceClock moves it by hand.
#ifndef LADLE_TESTS_SUPPORT_CONSOLE_DOUBLE_HPP
#define LADLE_TESTS_SUPPORT_CONSOLE_DOUBLE_HPP

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "shared/console/console.hpp"

namespace ConsoleDouble {

// Plugs the double into the console: blank screen in `start_attribute`
// (Console::GetAttribute gives it), cursor at 1,1, break checking on, no
// keys, no events, clock at 0.
void Start(unsigned char start_attribute = Console::kStartAttribute);

// Key codes exactly as ReadKeyCode gives them (an extended key is 0 and its
// scan code).
void TypeKeys(std::initializer_list<int> codes);
// One extended key: 0, then `scan_code`.
void TypeExtended(int scan_code);
// Each character as its own code.
void TypeText(std::string_view text);
// Raw terminal bytes, decoded as the terminal end decodes them; the end of
// `bytes` counts as silence, so a trailing lone ESC is Esc.
void TypeBytes(std::string_view bytes);
// The user stops typing here until the program waits for a key: KeyWaiting
// sees none of the keys typed after this until a ReadKeyCode has waited at
// this point (a program that drops keys typed ahead keeps these).
void PauseTyping();
// A key script: characters as themselves, named keys in braces ({ENTER},
// {ESC}, {BS}, {TAB}, {L}, {R}, {CL}, {CR} for Ctrl-Left/Right, {UP}, {DN},
// {PGUP}, {PGDN}, {INS}, {DEL}, {HOME}, {F1}, {NOPC} for a character the PC
// set lacks; {DEL127} and {HIGH} give the plain codes 127 and 200, the
// latter a PC character), and "|" for PauseTyping.  An unknown name fails
// the calling test.
void TypeScript(std::string_view script);
// Keys typed and not read yet.
int KeysLeft();

// Tones, tone-offs and pauses in order, e.g. "tone 800, pause 50, tone off";
// empty when there were none.
std::string EventLog();
// True while break checking is on (as the console last told its end).
bool BreakCheckOn();
// Calls `look` at every key wait, before the key is taken, with the screen
// as the program left it there (for a look at a screen the program goes on
// to change).  Start forgets it.
void LookAtEachKeyWait(std::function<void()> look);
// How many times the screen was shown.
int Refreshes();
void AdvanceClock(long long milliseconds);

// Reading the screen (columns and rows from 1).
// `count` cells of `row` from `column`, their characters as bytes.
std::string RowText(int row, int column = 1, int count = Console::kColumns);
// The row without its trailing blanks.
std::string TrimmedRow(int row);
unsigned char Character(int column, int row);
unsigned char Attribute(int column, int row);
// True when the cell shows in the terminal's own colours.
bool InTerminalColours(int column, int row);

}  // namespace ConsoleDouble

#endif  // LADLE_TESTS_SUPPORT_CONSOLE_DOUBLE_HPP
