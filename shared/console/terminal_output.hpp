// The way the terminal end's bytes reach the terminal on standard output.
//
// When standard output is a terminal, the bytes go through an open file
// description of that terminal of their own, which never blocks: a
// terminal that takes no output (its output paused, a stalled link) holds
// no write, so a signal is still acted on and every way out ends in time.
// Standard output's own description is left blocking as the shell set it.
// When standard output is no terminal the bytes go to it as they are.
#ifndef LADLE_SHARED_CONSOLE_TERMINAL_OUTPUT_HPP
#define LADLE_SHARED_CONSOLE_TERMINAL_OUTPUT_HPP

#include <cstddef>

namespace TerminalOutput {

// Opens the description (see above); a second call does nothing.
void Open();
// Closes it again; the bytes go to standard output.
void Close();
// The descriptor the bytes go to.
int Descriptor();

// Writes what the terminal takes now.  Gives the bytes written, 0 when it
// takes none now, -1 when it is gone.  Safe in a signal handler.
long WriteSome(const char* data, std::size_t size);
// Writes `data` whole, waiting for the terminal at most `limit_ms` in all;
// what it has not taken by then is dropped.  Safe in a signal handler.
void WriteWithin(const char* data, std::size_t size, int limit_ms);

}  // namespace TerminalOutput

#endif  // LADLE_SHARED_CONSOLE_TERMINAL_OUTPUT_HPP
