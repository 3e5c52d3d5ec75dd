// The key codes that Console::ReadKeyCode gives.
//
// A plain key gives its character's code: ASCII, or the PC code page 437
// code (128 to 255) of a character beyond ASCII.  An extended key (an arrow, PgUp,
// Ins and so on) gives 0 first and its PC scan code on the next call, so a
// scan code that happens to equal a letter ('H' is 72, Up) is never mixed up
// with a typed letter.
#ifndef LADLE_SHARED_CONSOLE_KEY_CODES_HPP
#define LADLE_SHARED_CONSOLE_KEY_CODES_HPP

namespace KeyCode {
constexpr int kExtended = 0;  // an extended key follows: read its scan code
constexpr int kCtrlC = 3;     // Ctrl-C / Ctrl-Break while break checking is off
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
}  // namespace KeyCode

namespace ScanCode {
constexpr int kUp = 72;
constexpr int kPageUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kDown = 80;
constexpr int kPageDown = 81;
constexpr int kInsert = 82;
constexpr int kDelete = 83;
constexpr int kCtrlLeft = 115;
constexpr int kCtrlRight = 116;
// A key or sequence that has no PC key of its own (Home, F1, Alt and a key,
// a non-ASCII character, a sequence not in the table): it is a key, so it
// goes on from "press any key", but a field ignores it.
constexpr int kUnmapped = 255;
// A character typed that the PC character set lacks (or, from a terminal
// that is not UTF-8, any character beyond ASCII): a key like kUnmapped, but
// a field answers it with a tone.
constexpr int kNoPcCharacter = 254;
}  // namespace ScanCode

#endif  // LADLE_SHARED_CONSOLE_KEY_CODES_HPP
