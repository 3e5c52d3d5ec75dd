#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs
# each on its seed corpus for a bounded time; any finding (a broken property,
# a sanitizer report, a crash, a leak, a hang) fails the script.
#
#   bash scripts/fuzz-smoke.sh                       # every target, 20 s each
#   FUZZ_SECONDS=120 bash scripts/fuzz-smoke.sh      # longer
#   bash scripts/fuzz-smoke.sh quantity_fuzz         # only the targets named
#
# What a run finds stays in build-fuzz/fuzz-runs/<target>/ (log, crash-*);
# replay a finding with build-fuzz/fuzz/<target> <that file>.  Inputs that
# reach new code are kept in build-fuzz/fuzz-runs/<target>/corpus for the
# next run; the seeds in fuzz/corpus/ are never written to.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
WITH_FUZZ=1 bash scripts/ensure-deps.sh build
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON -DWERROR=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in "$dir"/fuzz/*fuzz; do targets+=("$(basename "$binary")"); done
fi
for name in "${targets[@]}"; do
  run="$dir/fuzz-runs/$name"
  mkdir -p "$run/corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192
           -print_final_stats=1 -artifact_prefix="$run/")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
  echo "fuzzing $name for ${seconds}s"
  if ! "$dir/fuzz/$name" "${options[@]}" "$run/corpus" "fuzz/corpus/$name" >"$run/log" 2>&1; then
    tail -n 60 "$run/log"
    echo "fuzz-smoke.sh: $name found a fault; see $run/log and $run/crash-* (or leak-*, timeout-*)"
    exit 1
  fi
  grep -E "stat::number_of_executed_units|cov:" "$run/log" | tail -n 2
done
