#!/usr/bin/env bash
# Every figure of a speed round in one command, this build beside the build
# before, each in interleaved rounds pinned to one processor: the
# throughput on big exports (throughput_bench.sh), --check beside converting
# (check_bench.sh), 400 small exports beside cat (small_files_bench.sh with
# the build before in the same rounds) and the peak memory of both builds
# (peak_memory.sh).  Each writes into its own folder under RESULTS, what
# it prints into output.txt there.
#
# Usage: bash bench/round_bench.sh OLD_SKIMO OLD_SIEVO NEW_SKIMO NEW_SIEVO [RESULTS]
#   RESULTS  default bench/results/round
# Environment: PIN_CPU, TMPDIR, ROUNDS: see bench_common.sh (TMPDIR on a
#   disk for the small files' fsync figures).  Takes about 25 minutes.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
usage="usage: round_bench.sh OLD_SKIMO OLD_SIEVO NEW_SKIMO NEW_SIEVO [RESULTS]"
old_skimo=$(realpath "${1:?$usage}")
old_sievo=$(realpath "${2:?$usage}")
new_skimo=$(realpath "${3:?$usage}")
new_sievo=$(realpath "${4:?$usage}")
results=${5:-$bench/results/round}
mkdir -p "$results"
step() {  # folder command...
  local folder=$results/$1
  shift
  mkdir -p "$folder"
  echo "== $folder ($(date -u '+%H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg))"
  RESULTS=$folder "$@" 2>&1 | tee "$folder/output.txt"
}
step throughput bash "$bench/throughput_bench.sh" "$old_skimo" "$old_sievo" "$new_skimo" "$new_sievo"
step check bash "$bench/check_bench.sh" "$new_skimo" "$new_sievo" "$old_skimo" "$old_sievo"
step small-files bash "$bench/small_files_bench.sh" "$new_skimo" 400 "$old_skimo"
step memory-before bash "$bench/peak_memory.sh" "$old_skimo" "$old_sievo"
step memory-after bash "$bench/peak_memory.sh" "$new_skimo" "$new_sievo"
echo "== done $(date -u '+%H:%M UTC')"
