// Text bound for a terminal: every byte shown as the glyph of the PC's code
// page 437 character it stands for, in what the user's terminal can show.
//
// Every byte has a printable glyph (control codes included), so no byte of a
// recipe title or a file name ever reaches a terminal raw: none can move the
// cursor, clear or retitle the user's terminal.  In terminal text only LF,
// the line end, goes out as itself.  The batch converter's messages go
// through here when their stream is a terminal; to a file or a pipe they
// stay byte for byte as they are.
//
// The locale is asked once, for its character set only (newlocale for
// LC_CTYPE from the environment, never the program's own locale): a UTF-8
// character set gets the glyphs in UTF-8, any other (LANG=C, an ISO 8859
// locale) a close printable ASCII stand-in for each ('?' where there is
// none), so it never sees a byte above 0x7E.  A locale that is not
// installed cannot be set: then the name LC_ALL, LC_CTYPE or LANG gives
// (the first set) decides, UTF-8 when its character set part says so
// ("en_GB.UTF-8").  Nothing else the programs do (letter case, numbers, the
// import file) ever depends on the locale.
#ifndef LADLE_SHARED_CONSOLE_TERMINAL_TEXT_HPP
#define LADLE_SHARED_CONSOLE_TERMINAL_TEXT_HPP

#include <cstddef>
#include <string_view>

namespace Console {

// The largest UTF-8 form of a glyph: every glyph lies below U+10000.
constexpr int kMaxGlyphBytes = 3;

// How glyphs reach the terminal: as UTF-8, or as printable ASCII only.
enum class GlyphSet { kUtf8, kAscii };

// Writes `byte`'s glyph in `set` to `out` (room for kMaxGlyphBytes) and
// returns its length.  In kAscii: printable ASCII itself, else a look-alike
// ('e' for e acute, '+' for a box corner) or '?'.
int AppendGlyphIn(GlyphSet set, unsigned char byte, char* out);

// The PC code (128 to 255) of the character `code_point` beyond ASCII, or
// -1 when the PC character set lacks it.
int PcCharacterOf(char32_t code_point);

// The glyph set of the user's terminal; asks the locale on the first call.
GlyphSet TerminalGlyphSet();

// True when `codeset` (as nl_langinfo names it) is UTF-8.
bool IsUtf8Codeset(const char* codeset);

// True when `fd` is a terminal.
bool IsTerminal(int fd);

// Turns `bytes` into what a terminal of `set` is sent; `out` has room for
// kMaxGlyphBytes a byte.  Gives the length written.
std::size_t TerminalTextInto(GlyphSet set, std::string_view bytes, char* out);

// Writes `bytes` to `fd` as terminal text in the terminal's glyph set.
// Gives 0, or the errno of a write that failed.
int WriteTerminalText(int fd, std::string_view bytes);

// Writes a file's name to `fd`, a terminal, as the user's locale reads it:
// each character it can print as it is, every other byte (an invalid
// sequence, a control) as '?', and so each control of the text direction
// (U+061C, U+200E/200F, U+202A-202E, U+2066-2069), which would reorder the
// rest of the line.  A failed write has nowhere to be told.
void WriteTerminalName(int fd, std::string_view name);

}  // namespace Console

#endif  // LADLE_SHARED_CONSOLE_TERMINAL_TEXT_HPP
