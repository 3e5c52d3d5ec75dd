// The one clock of the console layer: the console's refresh timing, the
// terminal end's key timing and its pauses all count by it.
#ifndef LADLE_SHARED_CONSOLE_CLOCK_HPP
#define LADLE_SHARED_CONSOLE_CLOCK_HPP

namespace Console {

// A steady clock in milliseconds; only differences count.
long long SteadyMilliseconds();

}  // namespace Console

#endif  // LADLE_SHARED_CONSOLE_CLOCK_HPP
