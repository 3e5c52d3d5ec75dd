#!/usr/bin/env bash
# Deterministic cost per input line (skimo) and per record (sievo): valgrind's
# instruction count of one whole run divided by the lines of the input.  Not
# moved by a busy machine, so a change can be judged where times are noisy.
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

instructions() {  # command...: the instructions valgrind counted
  valgrind --tool=callgrind --callgrind-out-file="$work/out.cg" "$@" >/dev/null 2>"$work/vg.txt"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/vg.txt"
}
cc_lines=$(wc -l <"$work/in.cc")
mcb_records=$(wc -l <"$work/in.mcb")
skimo_i=$(cd "$work" && instructions "$skimo" in.cc out.lw)
sievo_i=$(cd "$work" && instructions "$sievo" in.mcb out.imp)
awk -v i="$skimo_i" -v n="$cc_lines" 'BEGIN { printf "skimo: %d instructions, %d lines, %.0f per line\n", i, n, i / n }'
awk -v i="$sievo_i" -v n="$mcb_records" 'BEGIN { printf "sievo: %d instructions, %d records, %.0f per record\n", i, n, i / n }'
