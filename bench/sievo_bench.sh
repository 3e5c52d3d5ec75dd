#!/usr/bin/env bash
# Converts a large generated Micro Cookbook export with sievo's scripted mode
# and compares the time with `cat` copying the same file, in turns.
#
#   bash bench/sievo_bench.sh [SIZE_MB]      (default 50)
#
# BUILD_DIR (default build-bench) is where sievo is built in Release mode.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD_DIR:-$root/build-bench}
size_mb=${1:-50}
runs=11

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

# Interleaved runs, best of each: sievo (its last import file removed before
# the clock starts) and cat (its copy emptied by opening it before the clock
# starts), so that neither pays for emptying its last output.
python3 - "$sievo" "$work" "$runs" <<'PY'
import os, subprocess, sys, time

sievo, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
export, imported = os.path.join(work, "export.mcb"), os.path.join(work, "import.txt")

def run(argv, stdout_path, fresh=None):
    if fresh is not None and os.path.exists(fresh):
        os.unlink(fresh)
    with open(stdout_path, "wb") as out:
        start = time.perf_counter()
        status = subprocess.call(argv, stdout=out)
        elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit("%s failed with exit code %d" % (argv[0], status))
    return elapsed

sievo_argv, cat_argv = [sievo, export, imported], ["cat", export]
run(cat_argv, os.path.join(work, "copy.mcb"))  # warms the page cache
sievo_times, cat_times = [], []
for _ in range(runs):
    sievo_times.append(run(sievo_argv, os.devnull, imported))
    cat_times.append(run(cat_argv, os.path.join(work, "copy.mcb")))
with open(os.path.join(work, "times"), "w") as times:
    times.write("%.4f %.4f\n" % (min(sievo_times), min(cat_times)))
PY
read -r sievo_s cat_s <"$work/times"
if [[ -x /usr/bin/time ]] && /usr/bin/time -f %M true >/dev/null 2>&1; then
  peak_kb=$( { /usr/bin/time -f %M "$sievo" --overwrite "$work/export.mcb" "$work/import.txt"; } 2>&1 )
else
  peak_kb="n/a"
fi
printf 'export file:   %s bytes, %s records\n' "$bytes" "$records"
printf 'import file:   %s bytes\n' "$(stat -c %s "$work/import.txt")"
printf 'cat:           %s s (best of %d)\n' "$cat_s" "$runs"
printf 'sievo:         %s s (best of %d)\n' "$sievo_s" "$runs"
awk -v a="$sievo_s" -v b="$cat_s" 'BEGIN { printf "ratio:         %.2f x cat (target: at most 4, 3 the goal)\n", (b > 0 ? a / b : 0) }'
printf 'peak memory:   %s KiB (sievo, maximum resident set)\n' "$peak_kb"
