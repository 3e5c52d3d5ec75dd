#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-san/ and runs the whole test suite there.  The end-to-end tests
# then run the sanitized skimo and sievo, so a fault in either program fails
# its test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-deps.sh
dir=build-san
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DBUILD_TESTING=ON -DWERROR=ON \
  >/dev/null
cmake --build "$dir" -j"$(nproc)"

# Leak checking needs to stop the process at its end to look at its memory,
# which some containers refuse (LeakSanitizer then ends every program with a
# fatal error of its own).  Where it cannot work it is switched off, with a
# word; the address and undefined-behaviour checks stay on either way.
leaks=1
probe=$(ASAN_OPTIONS=detect_leaks=1 "$dir/skimo/skimo" 2>&1 >/dev/null || true)
if grep -q "LeakSanitizer has encountered a fatal error\|LeakSanitizer does not work" <<<"$probe"; then
  echo "sanitize.sh: LeakSanitizer cannot run here; leak checking is off for this run"
  leaks=0
fi
export ASAN_OPTIONS="detect_leaks=$leaks:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
