#!/usr/bin/env bash
# Times skimo beside cat copying the same file, on a wide-range CC export and
# on the export of the old generator, each free and pinned to one processor.
#
# Usage: bash bench/skimo_bench.sh SKIMO [SIZE] [OLD_RECIPES]
#   SKIMO        the skimo binary to time
#   SIZE         the wide-range export (gen_wide_cc.py, seed 1), default 65M
#                (68 MB)
#   OLD_RECIPES  recipes of the old generator's export (gen_cc_export.py),
#                default 60000 (73.7 MB)
# Environment: RESULTS, PIN_CPU, TMPDIR, ROUNDS (default 11): see bench_common.sh.
#
# Each run: skimo IN OUT with its standard output (the titles) to a file,
# against cat IN with its standard output to a file, both started directly
# by hyperfine, both output files fresh (skimo's import file removed, cat's
# copy emptied by hyperfine, before the clock starts).  11 interleaved rounds,
# each run after a warm-up run of its own; the medians are the figures.
source "$(dirname "$0")/bench_common.sh"
skimo=$(program "${1:?usage: skimo_bench.sh SKIMO [SIZE] [OLD_RECIPES]}")
size=${2:-65M}
old_recipes=${3:-60000}
rounds=${ROUNDS:-11}

python3 "$bench/gen_wide_cc.py" "$size" 1 >"$work/wide.cc"
python3 "$bench/gen_cc_export.py" "$old_recipes" >"$work/old.cc"
sync "$work/wide.cc" "$work/old.cc"  # no writeback of the inputs during the runs
for data in wide old; do
  in=$work/$data.cc
  echo "input: $data, $(stat -c %s "$in") bytes, $(wc -l <"$in") lines"
  pair "skimo-$data" "skimo on the $data CC export" \
    skimo "$skimo $in $work/import.lw" cat "$cat_bin $in" \
    --rounds "$rounds" --prepare "rm -f $work/import.lw"
done
echo "JSON: $results/skimo-{wide,old}{,-pinned}.json"
