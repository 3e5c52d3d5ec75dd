#!/usr/bin/env bash
# Times skimo on a large generated CC export beside cat copying the same file,
# and shows skimo's peak memory on a small and on the large export (it should
# not grow with the input).
#
# Usage: bash bench/skimo_bench.sh [BUILD_DIR] [RECIPES]
#   BUILD_DIR  build folder (default: build, as scripts/build.sh makes it);
#              configured when new, and skimo is brought up to date there
#   RECIPES    recipes in the large export (default: 30000, about 37 MB)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
recipes=${2:-30000}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target skimo -j"$(nproc)" >/dev/null
skimo="$build/batch/skimo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 bench/gen_cc_export.py "$recipes" >"$work/large.cc"
python3 bench/gen_cc_export.py 100 >"$work/small.cc"

python3 - "$skimo" "$work" <<'PY'
import os, subprocess, sys, time

skimo, work = sys.argv[1], sys.argv[2]
large, small = os.path.join(work, "large.cc"), os.path.join(work, "small.cc")
ROUNDS = 11

def run(argv, stdout_path, fresh=None):
    """Wall time and peak resident memory (KB) of one run of argv.  The file
    `fresh` is removed before the clock starts: opening standard output here
    empties the last run's file outside the time, and so neither program
    pays for emptying its last output (tens of milliseconds on large files)."""
    if fresh is not None and os.path.exists(fresh):
        os.unlink(fresh)
    with open(stdout_path, "wb") as out, open(os.devnull, "wb") as err:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, stdout=out, stderr=err)
        _, status, usage = os.wait4(proc.pid, 0)
        elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s failed with exit code %d" % (argv[0], os.waitstatus_to_exitcode(status)))
    return elapsed, usage.ru_maxrss

import_file = os.path.join(work, "large.lw")
skimo_argv = [skimo, large, import_file]
cat_argv = ["cat", large]
run(skimo_argv, os.path.join(work, "titles.txt"), import_file)
run(cat_argv, os.path.join(work, "copy.cc"))
skimo_times, cat_times = [], []
for _ in range(ROUNDS):
    skimo_times.append(run(skimo_argv, os.path.join(work, "titles.txt"), import_file)[0])
    cat_times.append(run(cat_argv, os.path.join(work, "copy.cc"))[0])
skimo_time, cat_time = min(skimo_times), min(cat_times)

def peak(argv):
    """Peak resident memory (KB) of argv.  GNU time forks from a small process;
    a child forked from Python would count Python's own memory too."""
    gnu_time = "/usr/bin/time"
    if os.access(gnu_time, os.X_OK):
        report = os.path.join(work, "peak.txt")
        run([gnu_time, "-f", "%M", "-o", report] + argv, os.devnull)
        return int(open(report).read().split()[-1]), "GNU time"
    return run(argv, os.devnull)[1], "rusage of a child forked from Python, Python's memory included"

small_peak, how = peak([skimo, small, os.path.join(work, "small.lw")])
large_peak, _ = peak(skimo_argv)

size_mb = os.path.getsize(large) / 1e6
titles = open(os.path.join(work, "titles.txt"), "rb").read().count(b"\n")
print("input: %.1f MB CC export, %d lines of titles and warnings" % (size_mb, titles))
print("skimo: %.4f s (best of %d)" % (skimo_time, ROUNDS))
print("cat:   %.4f s (best of %d)" % (cat_time, ROUNDS))
print("ratio: %.2f (target: at most 3)" % (skimo_time / cat_time))
print("skimo peak memory: %d KB on 100 recipes, %d KB on the large export (%s)" %
      (small_peak, large_peak, how))
PY
