#!/usr/bin/env bash
# One process for each file of a folder, from a shell loop: what
# small_files_bench.sh times.
#
# Usage: bash bench/small_files_loop.sh skimo SKIMO FOLDER OUT
#        bash bench/small_files_loop.sh cat CAT FOLDER OUT
#        bash bench/small_files_loop.sh cat-sync CAT FOLDER OUT
#   skimo:    SKIMO -q FILE OUT/FILE.lw, its standard output (the titles) to /dev/null
#   cat:      CAT FILE > OUT/FILE
#   cat-sync: CAT FILE > OUT/FILE && sync OUT/FILE (the data on the disk, as
#             skimo's fsync puts a file that replaces another)
# so that each run creates one file for each input, or replaces the one the
# run before made (the bench decides by emptying OUT or not).
set -u
mode=$1 bin=$2 folder=$3 out=$4
status=0
if [[ $mode == skimo ]]; then
  for f in "$folder"/*; do
    "$bin" -q "$f" "$out/${f##*/}.lw" >/dev/null || status=1
  done
elif [[ $mode == cat-sync ]]; then
  for f in "$folder"/*; do
    { "$bin" "$f" >"$out/${f##*/}" && sync "$out/${f##*/}"; } || status=1
  done
else
  for f in "$folder"/*; do
    "$bin" "$f" >"$out/${f##*/}" || status=1
  done
fi
exit $status
