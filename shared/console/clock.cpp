/*
 * Counts whole milliseconds on the steady clock, which changes of the system time don't move.
 */
#include "shared/console/clock.hpp"

#include <chrono>

namespace Console {

long long SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace Console
