// The glyphs of the PC's code page 437, for showing an 8-bit cell on a UTF-8
// terminal.  Every byte has a printable glyph (control codes included), so no
// byte of a cell ever reaches a terminal raw.
#ifndef LADLE_SHARED_CONSOLE_CP437_HPP
#define LADLE_SHARED_CONSOLE_CP437_HPP

namespace Console {

// The largest UTF-8 form of a glyph: every glyph lies below U+10000.
constexpr int kMaxGlyphBytes = 3;

// The Unicode code point byte `byte` shows as.
char16_t Cp437CodePoint(unsigned char byte);

// Writes the UTF-8 form of `byte`'s glyph to `out` (room for kMaxGlyphBytes)
// and returns its length.
int AppendCp437Utf8(unsigned char byte, char* out);

}  // namespace Console

#endif  // LADLE_SHARED_CONSOLE_CP437_HPP
