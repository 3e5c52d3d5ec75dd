#!/usr/bin/env bash
# The long fuzz run: every libFuzzer target at once, each on a core of its
# own, for ten minutes (FUZZ_SECONDS to change it); then each target's inputs
# are merged (libFuzzer -merge=1) into one small corpus that covers what they
# all reached.  Findings fail the script, as in scripts/fuzz-smoke.sh.
#
#   bash scripts/fuzz-long.sh                        # every target, 10 min
#   bash scripts/fuzz-long.sh mcb_conversion_fuzz    # only the targets named
#   FUZZ_SECONDS=3600 bash scripts/fuzz-long.sh      # an hour
#   FUZZ_WORKERS=4 bash scripts/fuzz-long.sh         # four processes a target
#   FUZZ_WORKERS="2 cc_conversion_fuzz=6" ...        # six for that one, two for the rest
#   bash scripts/fuzz-long.sh --save-corpus          # afterwards, seed CI with the merged corpus
#   FUZZ_SECONDS=0 bash scripts/fuzz-long.sh --save-corpus   # only merge and save the last run's
#
# Each target's run lives in build-fuzz/fuzz-runs/<target>/: log, crash-* (or
# leak-*, timeout-*; replay with build-fuzz/fuzz/<target> FILE), corpus/ (what
# the runs kept, carried on to the next run) and merged/ (the merged corpus).
# --save-corpus writes merged/ into fuzz/corpus/<target>/, the seeds of the
# smoke run: the seeds named by hand stay, the merged inputs (named by their
# SHA-1) replace the ones saved before, smallest first, at most 300 files and
# 2 MB a target.  The closing lines give each target's executions and their
# rate, for bench/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-600}
workers=${FUZZ_WORKERS:-1}
save=0
targets=()
for arg in "$@"; do
  if [ "$arg" = --save-corpus ]; then save=1; else targets+=("$arg"); fi
done

WITH_FUZZ=1 bash scripts/ensure-deps.sh build
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON -DWERROR=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)"
if [ ${#targets[@]} -eq 0 ]; then
  for binary in "$dir"/fuzz/*fuzz; do targets+=("$(basename "$binary")"); done
fi

# The processes a target gets: its own entry in FUZZ_WORKERS, else the first word.
workers_of() {
  local n=${workers%% *} entry
  for entry in $workers; do
    [ "${entry%%=*}" = "$1" ] && n=${entry#*=}
  done
  echo "$n"
}
# A field holds at most 80 cells: longer key runs only repeat what shorter ones reach.
max_len_of() {
  if [ "$1" = field_editor_fuzz ]; then echo 1024; else echo 8192; fi
}
is_hash_name() {
  [[ "$1" =~ ^[0-9a-f]{40}$ ]]
}

pids=()
for name in "${targets[@]}"; do
  run="$dir/fuzz-runs/$name"
  mkdir -p "$run/corpus"
  [ "$seconds" -gt 0 ] || continue
  n=$(workers_of "$name")
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len_of "$name")"
           -print_final_stats=1 -artifact_prefix="$run/")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
  [ "$n" -gt 1 ] && options+=(-fork="$n")
  echo "fuzzing $name for ${seconds}s with $n process(es)"
  "$dir/fuzz/$name" "${options[@]}" "$run/corpus" "fuzz/corpus/$name" >"$run/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!pids[@]}"; do
  name=${targets[$i]}
  run="$dir/fuzz-runs/$name"
  if ! wait "${pids[$i]}"; then
    tail -n 60 "$run/log"
    echo "fuzz-long.sh: $name found a fault; see $run/log and $run/crash-* (or leak-*, timeout-*)"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1

for name in "${targets[@]}"; do
  run="$dir/fuzz-runs/$name"
  # The seeds named by hand first, so that the merge keeps them and adds
  # only what reaches further.
  rm -rf "$run/merged" "$run/old-seeds"
  mkdir -p "$run/merged" "$run/old-seeds"
  for seed in fuzz/corpus/"$name"/*; do
    [ -f "$seed" ] || continue
    if is_hash_name "$(basename "$seed")"; then cp "$seed" "$run/old-seeds/"; else cp "$seed" "$run/merged/"; fi
  done
  "$dir/fuzz/$name" -merge=1 -max_len="$(max_len_of "$name")" "$run/merged" "$run/corpus" \
    "$run/old-seeds" >"$run/merge.log" 2>&1
  # Executions: the last status line of the run (in fork mode the parent's
  # total), or the final statistics of a single process.
  executions=$(grep -oE '^#[0-9]+' "$run/log" | tail -n 1 | tr -d '#')
  single=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$run/log" | tail -n 1 | grep -oE '[0-9]+$' || true)
  [ -n "$single" ] && [ "$(workers_of "$name")" -eq 1 ] && executions=$single
  executions=${executions:-0}
  [ "$seconds" -gt 0 ] && echo "$name: $executions executions in ${seconds}s ($((executions / seconds))/s)"
  echo "$name: $(ls "$run/merged" | wc -l) inputs in the merged corpus," \
    "$(($(du -sb "$run/merged" | cut -f1) / 1024)) KB"

  if [ "$save" -eq 1 ]; then
    seeds="fuzz/corpus/$name"
    for seed in "$seeds"/*; do
      if is_hash_name "$(basename "$seed")"; then rm -f "$seed"; fi
    done
    count=$(ls "$seeds" | wc -l)
    bytes=$(du -sb "$seeds" | cut -f1)
    while read -r size file; do
      is_hash_name "$(basename "$file")" || continue
      [ "$count" -lt 300 ] && [ $((bytes + size)) -le 2097152 ] || break
      cp "$file" "$seeds/"
      count=$((count + 1))
      bytes=$((bytes + size))
    done < <(find "$run/merged" -type f -printf '%s %p\n' | sort -n)
    echo "  saved into $seeds: $count files, $((bytes / 1024)) KB"
  fi
done
