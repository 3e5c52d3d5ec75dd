#!/usr/bin/env bash
# Interactive sievo through its screens beside its scripted mode
# (sievo_interactive_bench.py), on a wide-range Micro Cookbook export and on
# the old generator's.
#
# Usage: bash bench/interactive_bench.sh SIEVO [SIZE] [ROUNDS]
#   SIZE    both exports, default 24M (25.2 MB)
#   ROUNDS  interleaved rounds after one to warm up, default 11
# Environment: RESULTS, TMPDIR: see bench_common.sh.
source "$(dirname "$0")/bench_common.sh"
sievo=$(program "${1:?usage: interactive_bench.sh SIEVO [SIZE] [ROUNDS]}")
size=${2:-24M}
rounds=${3:-11}
python3 "$bench/gen_wide_mcb.py" "$size" 1 >"$work/wide.mcb"
awk -v target="$(python3 -c "import sys; sys.path.insert(0, '$bench'); from wide_ranges import parse_size; print(parse_size('$size'))")" \
  -f "$bench/sievo_gen_export.awk" >"$work/old.mcb"
sync "$work/wide.mcb" "$work/old.mcb"
for data in wide old; do
  echo "$data Micro Cookbook export:"
  python3 "$bench/sievo_interactive_bench.py" "$sievo" "$work/$data.mcb" "$rounds" \
    "$results/interactive-$data.json"
done
