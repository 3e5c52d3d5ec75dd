// The glyphs of the PC's code page 437, for showing an 8-bit byte on a
// terminal.  Every byte has a printable glyph (control codes included), so no
// byte ever reaches a terminal raw.  A terminal whose locale is not UTF-8 gets
// a close ASCII stand-in for each glyph instead ('?' where there is none),
// so it never sees a byte above 0x7E.
#ifndef LADLE_SHARED_CONSOLE_CP437_HPP
#define LADLE_SHARED_CONSOLE_CP437_HPP

namespace Console {

// The largest UTF-8 form of a glyph: every glyph lies below U+10000.
constexpr int kMaxGlyphBytes = 3;

// How glyphs reach the terminal: as UTF-8, or as printable ASCII only.
enum class GlyphSet { kUtf8, kAscii };

// The Unicode code point byte `byte` shows as.
char16_t Cp437CodePoint(unsigned char byte);

// Writes the UTF-8 form of `byte`'s glyph to `out` (room for kMaxGlyphBytes)
// and returns its length.
int AppendCp437Utf8(unsigned char byte, char* out);

// The printable ASCII character that stands in for `byte`'s glyph: printable
// ASCII itself, else a look-alike ('e' for e acute, '+' for a box corner) or '?'.
char AsciiStandIn(unsigned char byte);

// Writes `byte`'s glyph in `set` to `out` (room for kMaxGlyphBytes) and
// returns its length.
int AppendGlyphIn(GlyphSet set, unsigned char byte, char* out);

}  // namespace Console

#endif  // LADLE_SHARED_CONSOLE_CP437_HPP
