// Text bound for a terminal, made safe to show: every byte that is not
// printable ASCII goes out as its code page 437 glyph (cp437.hpp) in the
// terminal's glyph set (terminal_glyphs.hpp), so no byte of a recipe title
// or a file name can move the cursor, clear or retitle the user's terminal.
// Only LF, the line end, goes out as itself.
//
// The batch converter's messages go through here when their stream is a
// terminal; to a file or a pipe they stay byte for byte as they are.
#ifndef LADLE_SHARED_CONSOLE_TERMINAL_TEXT_HPP
#define LADLE_SHARED_CONSOLE_TERMINAL_TEXT_HPP

#include <cstddef>
#include <string_view>

#include "shared/console/cp437.hpp"

namespace Console {

// True when `fd` is a terminal.
bool IsTerminal(int fd);

// Turns `bytes` into what a terminal of `set` is sent; `out` has room for
// kMaxGlyphBytes a byte.  Gives the length written.
std::size_t TerminalTextInto(GlyphSet set, std::string_view bytes, char* out);

// Writes `bytes` to `fd` as terminal text in the terminal's glyph set.
// Gives 0, or the errno of a write that failed.
int WriteTerminalText(int fd, std::string_view bytes);

}  // namespace Console

#endif  // LADLE_SHARED_CONSOLE_TERMINAL_TEXT_HPP
