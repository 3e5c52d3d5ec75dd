#!/usr/bin/env bash
# Many small CC exports, one skimo -q for each from a shell loop, beside the
# same loop running cat on the same files: where starting the process is
# most of the cost.  Twice: for new names (skimo writes no fsync; beside
# "cat IN > OUT"), and replacing the files the run before made (skimo
# fsyncs each before its rename; beside "cat IN > OUT && sync OUT").  Then
# one big export (BIG_MB) the same two ways.
#
# Usage: bash bench/small_files_bench.sh SKIMO [COUNT [OLD_SKIMO]]
#   COUNT  files (default 400), each of 2 to 20 KB of whole recipes, cut from
#          a wide-range export (gen_wide_cc.py, seed 2) and from one of the
#          old generator (gen_cc_export.py)
#   OLD_SKIMO  the build before: then the loops of cat, the build before and
#          SKIMO run in the same interleaved rounds (interleaved_rounds.py),
#          pinned to one processor, new names and replacing, and the figures
#          are the medians of the ratios within a round; the big export is
#          left out
# Environment: RESULTS, TMPDIR, ROUNDS (default 11): see bench_common.sh;
#   BIG_MB (default 68, 0: none) the size of the big export.  TMPDIR decides
#   where the files go: a folder on a disk, or a tmpfs (/dev/shm), where an
#   fsync costs nothing.
#
# The loops (small_files_loop.sh) run under bash, started directly by
# hyperfine; for new names every output folder is emptied before the clock
# starts.  The figures are the medians of interleaved rounds, each after a
# warm-up run.
source "$(dirname "$0")/bench_common.sh"
skimo=$(program "${1:?usage: small_files_bench.sh SKIMO [COUNT [OLD_SKIMO]]}")
count=${2:-400}
old_skimo=${3:+$(program "$3")}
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
  if [[ -n $old_skimo ]]; then
    loop="$bash_bin $bench/small_files_loop.sh"
    python3 "$bench/interleaved_rounds.py" --rounds "$rounds" --pin "$pin_cpu" \
      --empty "$work/out" --json "$results/small-files-$data-beside.json" \
      --label "$count small $data CC exports, new names, pinned to processor $pin_cpu" \
      cat="$loop cat $cat_bin $work/$data $work/out" \
      before="$loop skimo $old_skimo $work/$data $work/out" \
      after="$loop skimo $skimo $work/$data $work/out"
    python3 "$bench/interleaved_rounds.py" --rounds "$rounds" --pin "$pin_cpu" \
      --json "$results/small-files-$data-replacing-beside.json" \
      --label "$count small $data CC exports, replacing, pinned to processor $pin_cpu" \
      cat-sync="$loop cat-sync $cat_bin $work/$data $work/out" \
      before="$loop skimo $old_skimo $work/$data $work/out" \
      after="$loop skimo $skimo $work/$data $work/out"
    rm -rf "$work/out"
    continue
  fi
  python3 "$bench/hyperfine_pair.py" --json "$results/small-files-$data.json" \
    --output "$work/stdout" --label "$count small $data CC exports, one process each, new names" \
    --rounds "$rounds" --prepare "find $work/out -mindepth 1 -delete" \
    "skimo -q" "$bash_bin $bench/small_files_loop.sh skimo $skimo $work/$data $work/out" \
    cat "$bash_bin $bench/small_files_loop.sh cat $cat_bin $work/$data $work/out"
  # Replacing: the warm-up run of each round leaves the files the timed run
  # replaces.
  python3 "$bench/hyperfine_pair.py" --json "$results/small-files-$data-replacing.json" \
    --output "$work/stdout" --label "$count small $data CC exports, one process each, replacing" \
    --rounds "$rounds" \
    "skimo -q" "$bash_bin $bench/small_files_loop.sh skimo $skimo $work/$data $work/out" \
    "cat, sync" "$bash_bin $bench/small_files_loop.sh cat-sync $cat_bin $work/$data $work/out"
  rm -rf "$work/out"
done
big_mb=${BIG_MB:-68}
[[ -n $old_skimo ]] && big_mb=0
if ((big_mb > 0)); then
  mkdir "$work/bigin" "$work/big"
  python3 "$bench/gen_wide_cc.py" "${big_mb}M" 2 >"$work/bigin/big.cc"
  sync "$work/bigin/big.cc"
  echo "input: one export of $(stat -c %s "$work/bigin/big.cc") bytes"
  python3 "$bench/hyperfine_pair.py" --json "$results/big-export-new.json" \
    --output "$work/stdout" --label "a $big_mb MB CC export, a new name" \
    --rounds "$rounds" --prepare "find $work/big -mindepth 1 -delete" \
    "skimo -q" "$bash_bin $bench/small_files_loop.sh skimo $skimo $work/bigin $work/big" \
    cat "$bash_bin $bench/small_files_loop.sh cat $cat_bin $work/bigin $work/big"
  python3 "$bench/hyperfine_pair.py" --json "$results/big-export-replacing.json" \
    --output "$work/stdout" --label "a $big_mb MB CC export, replacing" --rounds "$rounds" \
    "skimo -q" "$bash_bin $bench/small_files_loop.sh skimo $skimo $work/bigin $work/big" \
    "cat, sync" "$bash_bin $bench/small_files_loop.sh cat-sync $cat_bin $work/bigin $work/big"
fi
if [[ -n $old_skimo ]]; then
  echo "JSON: $results/small-files-{wide,old}{,-replacing}-beside.json"
else
  echo "JSON: $results/small-files-{wide,old}{,-replacing}.json, $results/big-export-{new,replacing}.json"
fi
