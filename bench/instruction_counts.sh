#!/usr/bin/env bash
# Deterministic cost per input line (skimo) and per record (sievo): the
# instruction count of one whole run divided by the lines of the input, on a
# wide-range export and on the old generator's, for all threads together and
# for the main thread on its own (a build with a file thread reads and writes
# from a second thread, which the wall time does not wait for).  Not moved by
# a busy machine, so a change can be judged where times are noisy (but it
# does not predict the time: measure that).  The count is the processor's
# own (perf stat, user space) where its counters can be read, and
# valgrind's (callgrind) where they cannot, as on most virtual machines;
# COUNTER=callgrind or COUNTER=perf picks one.
#
# Usage: bash bench/instruction_counts.sh SKIMO SIEVO [CC_SIZE] [MCB_SIZE]
#   CC_SIZE   wide-range CC export (gen_wide_cc.py, seed 1), default 7M; the
#             old one is gen_cc_export.py 6000 (7.4 MB)
#   MCB_SIZE  both Micro Cookbook exports (gen_wide_mcb.py seed 1 and
#             sievo_gen_export.awk), default 3M
# Environment: RESULTS, TMPDIR: see bench_common.sh.  Writes
# instruction-counts.txt into RESULTS.
source "$(dirname "$0")/bench_common.sh"
skimo=$(program "${1:?usage: instruction_counts.sh SKIMO SIEVO [CC_SIZE] [MCB_SIZE]}")
sievo=$(program "${2:?usage: instruction_counts.sh SKIMO SIEVO [CC_SIZE] [MCB_SIZE]}")
cc_size=${3:-7M} mcb_size=${4:-3M}
mcb_bytes=$(python3 -c "import sys; sys.path.insert(0, '$bench'); from wide_ranges import parse_size; print(parse_size('$mcb_size'))")
python3 "$bench/gen_wide_cc.py" "$cc_size" 1 >"$work/wide.cc"
python3 "$bench/gen_cc_export.py" 6000 >"$work/old.cc"
python3 "$bench/gen_wide_mcb.py" "$mcb_size" 1 >"$work/wide.mcb"
awk -v target="$mcb_bytes" -f "$bench/sievo_gen_export.awk" >"$work/old.mcb"

counter=${COUNTER:-}
if [[ -z $counter ]]; then
  # perf prints "<not supported>" (or fails) where the counters are not there.
  if perf stat -x, -e instructions:u true 2>&1 >/dev/null | grep -q '^[0-9]'; then
    counter=perf
  else
    counter=callgrind
  fi
fi
echo "instructions counted by $counter"
instructions() {  # command...: the instructions counted, all threads and the main one
  rm -f "$work"/out.cg* "$work/out.lw" "$work/out.imp"
  if [[ $counter == perf ]]; then
    local n
    n=$(perf stat -x, -e instructions:u "$@" 2>&1 >/dev/null | awk -F, '/instructions/ { print $1 }')
    echo "$n $n"  # one thread
    return
  fi
  valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/out.cg" "$@" \
    >/dev/null 2>"$work/vg.txt"
  local all main first
  all=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/vg.txt")
  first=$work/out.cg-01
  [[ -f $first ]] || first=$work/out.cg
  main=$(sed -n 's/^summary: \([0-9]*\)/\1/p' "$first")
  echo "$all $main"
}
report() {  # program counts lines unit: all threads, and the main thread on its own
  awk -v p="$1" -v all="${2% *}" -v main="${2#* }" -v n="$3" -v u="$4" 'BEGIN {
    printf "%s: %d instructions, %d %ss, %.0f per %s (main thread %.0f)\n", p, all, n, u, all / n, u, main / n }'
}
out=$results/instruction-counts.txt
echo "counted by $counter" >"$out"
for data in wide old; do
  report "skimo, $data CC export ($(stat -c %s "$work/$data.cc") bytes)" \
    "$(cd "$work" && instructions "$skimo" "$data.cc" out.lw)" "$(wc -l <"$work/$data.cc")" line |
    tee -a "$out"
  report "sievo, $data Micro Cookbook export ($(stat -c %s "$work/$data.mcb") bytes)" \
    "$(cd "$work" && instructions "$sievo" "$data.mcb" out.imp)" "$(wc -l <"$work/$data.mcb")" \
    record | tee -a "$out"
done
