#!/usr/bin/env bash
# Every benchmark of bench/README.md for one build, one after the other, with
# their output in RESULTS/summary.txt and hyperfine's JSON beside it.
#
# Usage: bash bench/run_all.sh SKIMO SIEVO [RESULTS]
#   RESULTS  folder for the results (default bench/results/latest)
# Takes about 6 minutes on a quiet machine; at most about 2.5 GB in TMPDIR
# at once (the 1 GB peak-memory runs), all removed at the end.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
skimo=$(realpath "${1:?usage: run_all.sh SKIMO SIEVO [RESULTS]}")
sievo=$(realpath "${2:?usage: run_all.sh SKIMO SIEVO [RESULTS]}")
export RESULTS=${3:-$bench/results/latest}
mkdir -p "$RESULTS"
summary=$RESULTS/summary.txt
{
  echo "skimo: $skimo ($(sha256sum "$skimo" | cut -c1-16))"
  echo "sievo: $sievo ($(sha256sum "$sievo" | cut -c1-16))"
  echo "started $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
} | tee "$summary"
step() {  # title command...
  local title=$1 start
  shift
  start=$(date +%s)
  echo "== $title" | tee -a "$summary"
  "$@" 2>&1 | tee -a "$summary"
  echo "($(($(date +%s) - start)) s, load $(cut -d' ' -f1-3 /proc/loadavg))" | tee -a "$summary"
}
step "skimo beside cat" bash "$bench/skimo_bench.sh" "$skimo"
step "sievo beside cat" bash "$bench/sievo_bench.sh" "$sievo"
step "the line floor beside cat" bash "$bench/floor_bench.sh"
step "small files" bash "$bench/small_files_bench.sh" "$skimo"
step "interactive sievo beside its scripted mode" bash "$bench/interactive_bench.sh" "$sievo"
step "instruction counts" bash "$bench/instruction_counts.sh" "$skimo" "$sievo"
step "peak memory" bash "$bench/peak_memory.sh" "$skimo" "$sievo"
