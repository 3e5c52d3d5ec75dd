// The console of the runs without a screen (the batch converter and the
// interactive converter's scripted mode): the screen as reached through
// standard error, so that console messages stay on the screen when standard
// output is redirected.  Lines end with LF; nothing here clears the screen
// or moves the cursor.
// On a terminal the text is terminal text (console/terminal_text.hpp): no
// byte of a file name can drive the terminal.  Elsewhere it goes out as it is.
// File names are the user's own text, not recipe text: on a terminal a name
// shows as typed where it is valid in the locale's character set (LC_ALL,
// LC_CTYPE, LANG), and each control character or byte that is not valid
// there shows as "?".
// Console writes are best effort: a screen that went away is no reason to
// stop a conversion.
#ifndef LADLE_SHARED_CLI_STREAM_CONSOLE_HPP
#define LADLE_SHARED_CLI_STREAM_CONSOLE_HPP

#include <string_view>

namespace StreamConsole {

void WriteText(std::string_view text, bool line_end = false);
// A file name (or an argument) as the user typed it.
void WriteName(std::string_view name, bool line_end = false);

}  // namespace StreamConsole

#endif  // LADLE_SHARED_CLI_STREAM_CONSOLE_HPP
