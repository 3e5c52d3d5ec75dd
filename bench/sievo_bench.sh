#!/usr/bin/env bash
# Converts a large generated Micro Cookbook export with sievo's scripted mode
# and compares the time with `cat` of the same file.
#
#   bash bench/sievo_bench.sh [SIZE_MB]      (default 50)
#
# BUILD_DIR (default build-bench) is where sievo is built in Release mode.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD_DIR:-$root/build-bench}
size_mb=${1:-50}
runs=3

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target sievo -j"$(nproc)" >/dev/null
sievo="$build/interactive/sievo"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v target=$((size_mb * 1024 * 1024)) -f "$here/sievo_gen_export.awk" >"$work/export.mcb"
bytes=$(stat -c %s "$work/export.mcb")
records=$(wc -l <"$work/export.mcb")

# Best of $runs wall-clock seconds of a command.
best_time() {
  local best="" start end t
  for ((i = 0; i < runs; ++i)); do
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    t=$(((end - start) / 1000))
    if [[ -z "$best" || $t -lt $best ]]; then best=$t; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.3f", us / 1e6 }'
}

run_cat() { cat "$work/export.mcb" >"$work/copy.mcb"; }
run_sievo() { "$sievo" "$work/export.mcb" "$work/import.txt"; }

run_cat  # warm the page cache
cat_s=$(best_time run_cat)
sievo_s=$(best_time run_sievo)

if [[ -x /usr/bin/time ]] && /usr/bin/time -f %M true >/dev/null 2>&1; then
  peak_kb=$( { /usr/bin/time -f %M "$sievo" "$work/export.mcb" "$work/import.txt"; } 2>&1 )
else
  peak_kb="n/a"
fi

printf 'export file:   %s bytes, %s records\n' "$bytes" "$records"
printf 'import file:   %s bytes\n' "$(stat -c %s "$work/import.txt")"
printf 'cat:           %s s (best of %d)\n' "$cat_s" "$runs"
printf 'sievo:         %s s (best of %d)\n' "$sievo_s" "$runs"
awk -v a="$sievo_s" -v b="$cat_s" 'BEGIN { printf "ratio:         %.1f x cat\n", (b > 0 ? a / b : 0) }'
printf 'peak memory:   %s KiB (sievo, maximum resident set)\n' "$peak_kb"
