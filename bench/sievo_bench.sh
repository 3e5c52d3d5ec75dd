#!/usr/bin/env bash
# Times the scripted mode sievo EXPORT IMPORT beside cat copying the same
# file, on a wide-range Micro Cookbook export and on the export of the old
# generator, each free and pinned to one processor.
#
# Usage: bash bench/sievo_bench.sh SIEVO [SIZE] [OLD_BYTES]
#   SIEVO      the sievo binary to time
#   SIZE       the wide-range export (gen_wide_mcb.py, seed 1), default 24M (25.2 MB)
#   OLD_BYTES  size of the old generator's export (sievo_gen_export.awk),
#              default 25165824 (24 MiB: 25.2 MB)
# Environment: RESULTS, PIN_CPU, TMPDIR, ROUNDS (default 11): see bench_common.sh.
#
# Each run: sievo EXPORT IMPORT, its import file removed before the clock
# starts (a scripted sievo that refuses to replace an import file finds none),
# against cat EXPORT with its standard output to a file that hyperfine empties
# before the clock starts; both started directly.  11 interleaved rounds,
# each run after a warm-up run of its own; the medians are the figures.
source "$(dirname "$0")/bench_common.sh"
sievo=$(program "${1:?usage: sievo_bench.sh SIEVO [SIZE] [OLD_BYTES]}")
size=${2:-24M}
old_bytes=${3:-25165824}
rounds=${ROUNDS:-11}

python3 "$bench/gen_wide_mcb.py" "$size" 1 >"$work/wide.mcb"
awk -v target="$old_bytes" -f "$bench/sievo_gen_export.awk" >"$work/old.mcb"
sync "$work/wide.mcb" "$work/old.mcb"  # no writeback of the inputs during the runs
for data in wide old; do
  in=$work/$data.mcb
  echo "input: $data, $(stat -c %s "$in") bytes, $(wc -l <"$in") records"
  pair "sievo-$data" "sievo EXPORT IMPORT on the $data Micro Cookbook export" \
    sievo "$sievo $in $work/import.txt" cat "$cat_bin $in" \
    --rounds "$rounds" --prepare "rm -f $work/import.txt"
done
echo "JSON: $results/sievo-{wide,old}{,-pinned}.json"
