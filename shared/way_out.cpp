#include "shared/way_out.hpp"

#include <signal.h>

#include <cstdlib>

namespace {

// The output file, the terminal end, the screens: room to spare.
constexpr int kMaxSteps = 8;

// The steps, filled before any signal can want them: each slot is written
// before the count that makes it seen.
void (*g_steps[kMaxSteps])(WayOutFrom) = {};
volatile sig_atomic_t g_count = 0;

void AtExit() {
  TakeWayOut(WayOutFrom::kProgram);
}

}  // namespace

void AddWayOutStep(void (*step)(WayOutFrom from)) {
  const int count = g_count;
  for (int i = 0; i < count; ++i) {
    if (g_steps[i] == step) return;
  }
  if (count == kMaxSteps) std::abort();  // a program with more undo steps than it was built for
  if (count == 0) std::atexit(AtExit);
  g_steps[count] = step;
  g_count = count + 1;
}

void TakeWayOut(WayOutFrom from) {
  for (int i = g_count - 1; i >= 0; --i) g_steps[i](from);
}
