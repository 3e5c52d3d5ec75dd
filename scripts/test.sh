#!/usr/bin/env bash
# Builds everything and runs every test, quietly: on success it prints a
# summary only, ending with ctest's own summary lines.  The whole output is
# kept in the build folder (build.log, test.log).  When the build fails it
# shows the compiler's messages; when tests fail, the output of each failed
# test and ctest's list of them.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
mkdir -p "$dir"
build_log=$dir/build.log
test_log=$dir/test.log

if ! bash scripts/build.sh >"$build_log" 2>&1; then
  # The compiler's and the linker's messages, without make's progress lines.
  grep -vE '^(\[ *[0-9]+%\] |Consolidate compiler generated dependencies|gmake(\[[0-9]+\])?: (Entering|Leaving) directory)' \
    "$build_log" >&2 || true
  echo "build failed (whole log: $build_log)" >&2
  exit 1
fi
grep -E '^installing: ' "$build_log" || true
echo "build: done (log: $build_log)"

status=0
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" >"$test_log" 2>&1 || status=$?

if [ "$status" -ne 0 ]; then
  # Each failed test's block: its result line and the output after it, up to
  # the next test's line.
  awk '
    /^ *Start +[0-9]+: / || /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { shown = 0 }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / && !/ +Passed +[0-9.]+ sec$/ { shown = 1 }
    /^[0-9]+% tests passed/ { exit }
    shown { print }
  ' "$test_log"
  echo
fi
echo "whole log: $test_log"
# ctest's summary: the figures, the time, the failed tests; then the same
# figures in one plain last line.
# (The last such block: a failed test may show a summary of its own, as the
# package test shows the one of the package build's test run.)
summary=$(awk '/^[0-9]+% tests passed/ {block = ""; on = 1} on {block = block $0 "\n"}
  END {printf "%s", block}' "$test_log")
echo "$summary"
if [[ $summary =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
  echo "$((BASH_REMATCH[2] - BASH_REMATCH[1])) passed, ${BASH_REMATCH[1]} failed"
else
  echo "0 passed, 1 failed (no ctest summary; see $test_log)"
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
