// Which glyphs the user's terminal can show, from the locale's character set.
//
// The locale is asked once (setlocale for LC_CTYPE from the environment and
// nl_langinfo(CODESET)): a UTF-8 character set gets the code page 437 glyphs
// in UTF-8, any other (LANG=C, an ISO 8859 locale) printable ASCII only.
// The C library goes back to the "C" character set right after, so nothing
// else the programs do (letter case, numbers, the import file) ever depends
// on the locale.
#ifndef LADLE_SHARED_CONSOLE_TERMINAL_GLYPHS_HPP
#define LADLE_SHARED_CONSOLE_TERMINAL_GLYPHS_HPP

#include "shared/console/cp437.hpp"

namespace Console {

// The glyph set of the user's terminal; asks the locale on the first call.
GlyphSet TerminalGlyphSet();

// True when `codeset` (as nl_langinfo names it) is UTF-8.
bool IsUtf8Codeset(const char* codeset);

}  // namespace Console

#endif  // LADLE_SHARED_CONSOLE_TERMINAL_GLYPHS_HPP
