#!/usr/bin/env bash
# Builds everything with ThreadSanitizer into build-tsan/ and runs the whole
# test suite there: skimo reads and writes its files from second threads, and
# a data race between them and the conversion fails the test that meets it
# (the end-to-end tests compare standard error, where a report would go).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-deps.sh
dir=build-tsan
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHREAD_SANITIZE=ON -DBUILD_TESTING=ON \
  -DWERROR=ON >/dev/null
cmake --build "$dir" -j"$(nproc)"
export TSAN_OPTIONS="halt_on_error=1"
# Some kernels lay out memory in a way ThreadSanitizer cannot map around; the
# suite then runs with address randomisation off, and where even that does not
# help it is left out, with a word.
run=()
if ! "$dir/batch/skimo" --version >/dev/null 2>&1; then
  if setarch "$(uname -m)" -R "$dir/batch/skimo" --version >/dev/null 2>&1; then
    run=(setarch "$(uname -m)" -R)
  else
    echo "thread-sanitize.sh: ThreadSanitizer cannot run here; the suite is left out"
    exit 0
  fi
fi
"${run[@]}" ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
