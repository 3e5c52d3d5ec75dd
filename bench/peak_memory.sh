#!/usr/bin/env bash
# Peak resident memory of skimo and of sievo's scripted mode on wide-range
# exports from 1 MB to 1 GB: it should stay flat.
#
# Usage: bash bench/peak_memory.sh SKIMO SIEVO [SIZES]
#   SIZES  default "1M 10M 100M 1G"
# Environment: RESULTS, TMPDIR: see bench_common.sh.
#
# GNU time's maximum resident set size (/usr/bin/time -f %M, in KB) of one run
# writing its import file to a file.  Sizes above 100M are copies of the 100M
# export one after the other (a valid export as well), so that no generator
# runs for minutes; one format at a time, its files removed before the next,
# so at most about 2.5 GB lie in TMPDIR at once.  Writes peak-memory.txt
# into RESULTS.
source "$(dirname "$0")/bench_common.sh"
skimo=$(program "${1:?usage: peak_memory.sh SKIMO SIEVO [SIZES]}")
sievo=$(program "${2:?usage: peak_memory.sh SKIMO SIEVO [SIZES]}")
sizes=${3:-1M 10M 100M 1G}
bytes() { python3 -c "import sys; sys.path.insert(0, '$bench'); from wide_ranges import parse_size; print(parse_size('$1'))"; }
report=$results/peak-memory.txt
: >"$report"
for format in cc mcb; do
  if [[ $format == cc ]]; then gen=gen_wide_cc.py bin=$skimo name=skimo; else
    gen=gen_wide_mcb.py bin=$sievo name=sievo
  fi
  line="$name peak memory (KB):"
  for size in $sizes; do
    want=$(bytes "$size")
    if ((want > 104857600)); then
      [[ -f "$work/base.$format" ]] || python3 "$bench/$gen" 100M 3 >"$work/base.$format"
      : >"$work/in.$format"
      while (($(stat -c %s "$work/in.$format") < want)); do
        cat "$work/base.$format" >>"$work/in.$format"
      done
    else
      python3 "$bench/$gen" "$size" 3 >"$work/in.$format"
    fi
    rm -f "$work/out"
    /usr/bin/time -f %M -o "$work/peak" "$bin" "$work/in.$format" "$work/out" >/dev/null 2>&1 ||
      echo "$name failed on $size" >&2
    line="$line $size $(tail -n 1 "$work/peak")"
    rm -f "$work/out" "$work/in.$format"
  done
  rm -f "$work/base.$format"
  echo "$line" | tee -a "$report"
done
