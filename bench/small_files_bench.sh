#!/usr/bin/env bash
# Many small CC exports, one skimo -q for each from a shell loop, beside the
# same loop running cat on the same files: where starting the process is
# most of the cost.
#
# Usage: bash bench/small_files_bench.sh SKIMO [COUNT]
#   COUNT  files (default 400), each of 2 to 20 KB of whole recipes, cut from
#          a wide-range export (gen_wide_cc.py, seed 2) and from one of the
#          old generator (gen_cc_export.py)
# Environment: RESULTS, TMPDIR, ROUNDS (default 11): see bench_common.sh.
#
# The loops (small_files_loop.sh) run under bash, started directly by
# hyperfine; every output folder is emptied before the clock starts.  The
# figures are the medians of interleaved rounds, each after a warm-up run.
source "$(dirname "$0")/bench_common.sh"
skimo=$(program "${1:?usage: small_files_bench.sh SKIMO [COUNT]}")
count=${2:-400}
rounds=${ROUNDS:-11}
bash_bin=$(command -v bash)

python3 "$bench/gen_wide_cc.py" $((count * 15))K 2 >"$work/wide.cc"
python3 "$bench/gen_cc_export.py" $((count * 15)) 2 >"$work/old.cc"
for data in wide old; do
  python3 "$bench/split_cc_export.py" "$work/$data.cc" "$work/$data" "$count" 2K 20K
  rm "$work/$data.cc"
  sync "$work/$data"/*  # no writeback of the inputs during the runs
  mkdir "$work/out"
  echo "input: $data, $count files, $(du -sb "$work/$data" | cut -f1) bytes"
  python3 "$bench/hyperfine_pair.py" --json "$results/small-files-$data.json" \
    --output "$work/stdout" --label "$count small $data CC exports, one process each" \
    --rounds "$rounds" --prepare "find $work/out -mindepth 1 -delete" \
    "skimo -q" "$bash_bin $bench/small_files_loop.sh skimo $skimo $work/$data $work/out" \
    cat "$bash_bin $bench/small_files_loop.sh cat $cat_bin $work/$data $work/out"
  rm -rf "$work/out"
done
echo "JSON: $results/small-files-{wide,old}.json"
