#!/usr/bin/env bash
# Deterministic cost per input line (skimo) and per record (sievo): valgrind's
# instruction count of one whole run divided by the lines of the input, for
# all threads together and for the main thread on its own (skimo reads and
# writes its files from second threads, which the wall time does not wait
# for).  Not moved by a busy machine, so a change can be judged where times
# are noisy.
#
# Usage: bash bench/instruction_counts.sh SKIMO SIEVO [RECIPES] [MCB_BYTES]
#   defaults: 6000 recipes (about 7 MB), 3 MB of Micro Cookbook export
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
skimo=$(realpath "$1") sievo=$(realpath "$2") recipes=${3:-6000} mcb_bytes=${4:-3145728}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/gen_cc_export.py" "$recipes" >"$work/in.cc"
awk -v target="$mcb_bytes" -f "$here/sievo_gen_export.awk" >"$work/in.mcb"

instructions() {  # command...: the instructions valgrind counted, all threads and the main one
  rm -f "$work"/out.cg*
  valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/out.cg" "$@" \
    >/dev/null 2>"$work/vg.txt"
  local all main
  all=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/vg.txt")
  main=$(sed -n 's/^summary: \([0-9]*\)/\1/p' "$work/out.cg-01")
  echo "$all $main"
}
cc_lines=$(wc -l <"$work/in.cc")
mcb_records=$(wc -l <"$work/in.mcb")
report() {  # program counts unit: all threads, and the main thread on its own
  awk -v p="$1" -v all="${2% *}" -v main="${2#* }" -v n="$3" -v u="$4" 'BEGIN {
    printf "%s: %d instructions, %d %ss, %.0f per %s (main thread %.0f)\n", p, all, n, u, all / n, u, main / n }'
}
report skimo "$(cd "$work" && instructions "$skimo" in.cc out.lw)" "$cc_lines" line
report sievo "$(cd "$work" && instructions "$sievo" in.mcb out.imp)" "$mcb_records" record
