// The console of the runs without a screen (the batch converter and the
// interactive converter's scripted mode): the screen as reached through
// standard error, so that console messages stay on the screen when standard
// output is redirected.  Lines end with LF.  ClearScreen clears only a terminal.
// On a terminal the text is terminal text (console/terminal_text.hpp): no
// byte of a file name can drive the terminal.  Elsewhere it goes out as it is.
// Console writes are best effort: a screen that went away is no reason to
// stop a conversion.
#ifndef LADLE_SHARED_STREAM_CONSOLE_HPP
#define LADLE_SHARED_STREAM_CONSOLE_HPP

#include <string_view>

namespace StreamConsole {

void ClearScreen();
void WriteText(std::string_view text, bool line_end = false);

}  // namespace StreamConsole

#endif  // LADLE_SHARED_STREAM_CONSOLE_HPP
