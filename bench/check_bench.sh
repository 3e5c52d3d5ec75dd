#!/usr/bin/env bash
# What --check costs beside the conversion it checks, and that it runs in
# constant memory; with a second pair of builds, the conversion beside that
# build's (a change that adds the check must not slow converting).
#
# Usage: bash bench/check_bench.sh SKIMO SIEVO [BASE_SKIMO BASE_SIEVO] [SIZE]
#   SKIMO, SIEVO            the binaries to time
#   BASE_SKIMO, BASE_SIEVO  optional: a build to compare the conversion with
#                           ("-" for none)
#   SIZE                    the wide-range exports (gen_wide_cc.py and
#                           gen_wide_mcb.py, seed 1), default 65M (68 MB)
# Environment: RESULTS, PIN_CPU, TMPDIR, ROUNDS (default 11): see bench_common.sh.
#
# 1. `skimo --check IN` (its listing to a file) beside `skimo IN OUT` (its
#    titles to a file), and `sievo --check IN` beside `sievo IN OUT`:
#    interleaved rounds through hyperfine_pair.py, free and pinned; the
#    figure is the ratio of the medians (check / convert).
# 2. With the base builds: `skimo IN OUT` of this build beside the base
#    build's, the same for sievo; the ratio of the medians and its spread;
#    and `--check IN` of this build beside the base build's (what a change
#    of the check costs the check; the two may list different places).
# 3. GNU time's peak resident set size of --check on wide exports of 1 MB,
#    SIZE and four times SIZE (copies one after the other): it stays flat.
# Writes check.txt into RESULTS beside hyperfine's JSON.
source "$(dirname "$0")/bench_common.sh"
usage="usage: check_bench.sh SKIMO SIEVO [BASE_SKIMO BASE_SIEVO] [SIZE]"
skimo=$(program "${1:?$usage}")
sievo=$(program "${2:?$usage}")
base_skimo=${3:--}
base_sievo=${4:--}
[[ $base_skimo == - ]] || base_skimo=$(program "$base_skimo")
[[ $base_sievo == - ]] || base_sievo=$(program "$base_sievo")
size=${5:-65M}
rounds=${ROUNDS:-11}
report=$results/check.txt
: >"$report"

python3 "$bench/gen_wide_cc.py" "$size" 1 >"$work/wide.cc"
python3 "$bench/gen_wide_mcb.py" "$size" 1 >"$work/wide.mcb"
sync "$work/wide.cc" "$work/wide.mcb"
for format in cc mcb; do
  in=$work/wide.$format
  echo "input: wide $format, $(stat -c %s "$in") bytes, $(wc -l <"$in") lines" | tee -a "$report"
done

for name in skimo sievo; do
  if [[ $name == skimo ]]; then bin=$skimo base=$base_skimo in=$work/wide.cc; else
    bin=$sievo base=$base_sievo in=$work/wide.mcb
  fi
  listed=$("$bin" --check "$in" | tail -n 1) || true
  echo "$name --check: $listed" | tee -a "$report"
  pair "check-$name" "$name --check beside $name converting the wide export" \
    check "$bin --check $in" convert "$bin $in $work/import.lw" \
    --rounds "$rounds" --prepare "rm -f $work/import.lw" --ignore-failure | tee -a "$report"
  if [[ $base != - ]]; then
    pair "convert-$name" "$name converting the wide export, this build beside the base build" \
      this "$bin $in $work/import.lw" base "$base $in $work/import.lw" \
      --rounds "$rounds" --prepare "rm -f $work/import.lw" | tee -a "$report"
    # What a change to the check costs the check itself (what it lists may differ).
    pair "check-base-$name" "$name --check on the wide export, this build beside the base build" \
      this "$bin --check $in" base "$base --check $in" \
      --rounds "$rounds" --ignore-failure | tee -a "$report"
  fi
done

# Peak memory of --check: 1 MB, SIZE, and SIZE four times over.
for format in cc mcb; do
  if [[ $format == cc ]]; then gen=gen_wide_cc.py bin=$skimo name=skimo; else
    gen=gen_wide_mcb.py bin=$sievo name=sievo
  fi
  line="$name --check peak memory (KB):"
  python3 "$bench/$gen" 1M 3 >"$work/small.$format"
  : >"$work/big.$format"
  for _ in 1 2 3 4; do cat "$work/wide.$format" >>"$work/big.$format"; done
  for in in "$work/small.$format" "$work/wide.$format" "$work/big.$format"; do
    /usr/bin/time -q -f %M -o "$work/peak" "$bin" --check -q "$in" >/dev/null 2>&1 || true
    line="$line $(stat -c %s "$in") bytes: $(cat "$work/peak");"
  done
  rm -f "$work/big.$format"
  echo "$line" | tee -a "$report"
done
echo "summary: $report; JSON: $results/check-{skimo,sievo}{,-pinned}.json"
