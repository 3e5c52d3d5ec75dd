#!/usr/bin/env bash
# The conversion's throughput on big exports, this build beside the build
# before and both beside cat, in one run: skimo on two wide CC exports of
# other seeds and the old generator's, sievo on two wide Micro Cookbook
# exports and the old generator's.
#
# Usage: bash bench/throughput_bench.sh OLD_SKIMO OLD_SIEVO NEW_SKIMO NEW_SIEVO
# Environment: RESULTS, PIN_CPU, TMPDIR: see bench_common.sh; ROUNDS
#   (default 15); CC_SIZE (default 65M, 68 MB) and MCB_SIZE (default 24M,
#   25.2 MB), the wide exports' sizes.
#
# Each input: cat IN (its standard output to a file), the build before and
# this build (IN and an import file, removed before every run) in
# interleaved rounds pinned to one processor (interleaved_rounds.py), each
# run after a warm-up run of its own.  The figures are the medians of the
# ratios within a round, with their range.  Writes throughput.txt into
# RESULTS, and the times as JSON beside it.
source "$(dirname "$0")/bench_common.sh"
usage="usage: throughput_bench.sh OLD_SKIMO OLD_SIEVO NEW_SKIMO NEW_SIEVO"
old_skimo=$(program "${1:?$usage}")
old_sievo=$(program "${2:?$usage}")
new_skimo=$(program "${3:?$usage}")
new_sievo=$(program "${4:?$usage}")
rounds=${ROUNDS:-15}
cc_size=${CC_SIZE:-65M} mcb_size=${MCB_SIZE:-24M}
mcb_bytes=$(python3 -c "import sys; sys.path.insert(0, '$bench'); from wide_ranges import parse_size; print(parse_size('$mcb_size'))")

for seed in 1 2; do
  python3 "$bench/gen_wide_cc.py" "$cc_size" "$seed" >"$work/wide$seed.cc"
  python3 "$bench/gen_wide_mcb.py" "$mcb_size" "$seed" >"$work/wide$seed.mcb"
done
python3 "$bench/gen_cc_export.py" 60000 >"$work/old.cc"
awk -v target="$mcb_bytes" -f "$bench/sievo_gen_export.awk" >"$work/old.mcb"
sync "$work"/*.cc "$work"/*.mcb  # no writeback of the inputs during the runs

out=$results/throughput.txt
: >"$out"
for in in "$work"/wide1.cc "$work"/wide2.cc "$work"/old.cc "$work"/wide1.mcb "$work"/wide2.mcb \
  "$work"/old.mcb; do
  name=$(basename "$in")
  if [[ $in == *.cc ]]; then old=$old_skimo new=$new_skimo; else old=$old_sievo new=$new_sievo; fi
  python3 "$bench/interleaved_rounds.py" --rounds "$rounds" --pin "$pin_cpu" \
    --remove "$work/import.txt" --output "$work/stdout" --json "$results/throughput-$name.json" \
    --label "$(basename "$new") on $name ($(stat -c %s "$in") bytes), pinned to processor $pin_cpu" \
    cat="$cat_bin $in" before="$old $in $work/import.txt" after="$new $in $work/import.txt" |
    tee -a "$out"
done
echo "figures: $out"
