#!/usr/bin/env bash
# Times line_floor.c (a program that reads, splits into lines and writes
# back, converting nothing) beside cat on the same wide-range exports that
# skimo_bench.sh and sievo_bench.sh use: what any line-by-line converter pays
# before it looks at a field, as a ratio to cat.
#
# Usage: bash bench/floor_bench.sh [CC_SIZE] [MCB_SIZE]
#   CC_SIZE   the wide-range CC export (gen_wide_cc.py, seed 1), default 65M
#   MCB_SIZE  the wide-range Micro Cookbook export (gen_wide_mcb.py, seed 1),
#             default 24M
# Environment: RESULTS, PIN_CPU, TMPDIR, ROUNDS (default 11): see bench_common.sh.
source "$(dirname "$0")/bench_common.sh"
cc_size=${1:-65M}
mcb_size=${2:-24M}
rounds=${ROUNDS:-11}

cc -O2 -Wall -Wextra -Werror "$bench/line_floor.c" -o "$work/line_floor"
python3 "$bench/gen_wide_cc.py" "$cc_size" 1 >"$work/wide.cc"
python3 "$bench/gen_wide_mcb.py" "$mcb_size" 1 >"$work/wide.mcb"
sync "$work/wide.cc" "$work/wide.mcb"
for data in cc mcb; do
  in=$work/wide.$data
  echo "input: wide $data, $(stat -c %s "$in") bytes, $(wc -l <"$in") lines"
  pair "floor-$data" "line_floor on the wide $data export" \
    line_floor "$work/line_floor $in $work/lines.out" cat "$cat_bin $in" \
    --rounds "$rounds" --prepare "rm -f $work/lines.out"
done
echo "JSON: $results/floor-{cc,mcb}{,-pinned}.json"
