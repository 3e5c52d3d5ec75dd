#include "shared/files/way_out.hpp"

#include <signal.h>

#include <cstdlib>

namespace {

// The output file, the terminal end, the screens: room to spare.
constexpr int kMaxSteps = 8;

// The steps, filled before any signal can want them: each slot is written
// before the count that makes it seen.
struct Steps {
  void (*step[kMaxSteps])(WayOutFrom) = {};  // in the order they were added
  volatile sig_atomic_t count = 0;           // the slots filled
};

Steps g_steps;

void AtExit() {
  TakeWayOut(WayOutFrom::kProgram);
}

}  // namespace

void AddWayOutStep(void (*step)(WayOutFrom from)) {
  const int count = g_steps.count;
  for (int i = 0; i < count; ++i) {
    if (g_steps.step[i] == step) return;
  }
  if (count == kMaxSteps) std::abort();  // a program with more undo steps than it was built for
  if (count == 0) std::atexit(AtExit);
  g_steps.step[count] = step;
  g_steps.count = count + 1;
}

void TakeWayOut(WayOutFrom from) {
  for (int i = g_steps.count - 1; i >= 0; --i) g_steps.step[i](from);
}
