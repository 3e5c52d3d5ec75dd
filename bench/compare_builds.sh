#!/usr/bin/env bash
# Converts a large set of generated exports with two builds and compares every
# byte of what they give: the import file, standard output, standard error
# and the exit code.  Work that must not change behaviour leaves all four
# unchanged; work that changes it shows here exactly where.
#
# Usage: bash bench/compare_builds.sh OLD_SKIMO OLD_SIEVO NEW_SKIMO NEW_SIEVO [SEEDS]
#        bash bench/compare_builds.sh OLD_DIR NEW_DIR [SEEDS]
#   OLD_DIR, NEW_DIR  each a folder holding skimo and sievo, or a build folder
#                     (skimo/skimo, sievo/sievo; batch/skimo, interactive/sievo
#                     in a build of the older layout)
#   SEEDS             generator seeds for each size (default 6)
# Environment:
#   LIMITS  file-size limits in KB under which every input is converted once
#           more, e.g. LIMITS="7 100": the runs that end with a full disk part
#           way, with the titles shown up to that point (default none)
#   KEEP    folder for the inputs and both builds' results of every difference
#           (default: a new folder under TMPDIR, kept only when something
#           differs; its name is printed)
#   KEEP_MAX  differences kept there at most (default 50; all are counted)
#   SHOW    lines of each difference shown (default 6; 0 for names only)
#   TMPDIR  where the corpus is made (about 0.8 GB with 6 seeds)
#
# The corpus: the old generators' exports (gen_cc_export.py,
# sievo_gen_export.awk) and the wide-range ones (gen_wide_cc.py,
# gen_wide_mcb.py) in 5 sizes for each seed, each with its hostile variants
# (hostile_variants.py: LF and CR line ends, mixed ones, a cut, a Ctrl-Z,
# long lines, odd bytes, line ends around the 64 KB block edges); wide-range
# exports written with LF, CR and mixed line ends by the generators; CC
# exports with damaged category lines; empty files.
# The runs: every input as a named file into a named import file; skimo also
# with -q and from standard input (-), sievo also from standard input and into
# standard output (IMPORT -); and, under each of LIMITS, the named-file run.
# Each run happens in a fresh folder of its build, under the same names, and
# every output of the run before is deleted first, so that neither build finds
# an import file it would refuse to replace.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

program_file() { [[ -f "$1" && -x "$1" ]]; }  # a build's skimo/ folder is no program

find_binary() {  # folder name subfolder [older subfolder]
  if program_file "$1/$2"; then echo "$1/$2"; elif program_file "$1/$3/$2"; then echo "$1/$3/$2"
  elif [[ -n "${4:-}" ]] && program_file "$1/$4/$2"; then echo "$1/$4/$2"; else
    echo "no $2 in $1" >&2
    exit 2
  fi
}
executable() {
  [[ -x "$1" && ! -d "$1" ]] || { echo "not an executable: $1" >&2; exit 2; }
  realpath "$1"
}
if [[ $# -ge 4 ]]; then
  old_skimo=$(executable "$1") old_sievo=$(executable "$2")
  new_skimo=$(executable "$3") new_sievo=$(executable "$4")
  seeds=${5:-6}
elif [[ $# -ge 2 ]]; then
  old_dir=$(cd "$1" && pwd) new_dir=$(cd "$2" && pwd)
  old_skimo=$(find_binary "$old_dir" skimo skimo batch) old_sievo=$(find_binary "$old_dir" sievo sievo interactive)
  new_skimo=$(find_binary "$new_dir" skimo skimo batch) new_sievo=$(find_binary "$new_dir" sievo sievo interactive)
  seeds=${3:-6}
else
  sed -n '7,10p' "$0" >&2
  exit 2
fi
show=${SHOW:-6}

work=$(mktemp -d)
keep=${KEEP:-}
keep_made=0
if [[ -z $keep ]]; then
  keep=$(mktemp -d "${TMPDIR:-/tmp}/compare-builds-differences.XXXXXX")
  keep_made=1
fi
mkdir -p "$keep"
cleanup() {
  rm -rf "$work"
  if [[ $keep_made == 1 ]] && [[ -z $(ls -A "$keep") ]]; then rmdir "$keep"; fi
}
trap cleanup EXIT
mkdir "$work/in" "$work/old" "$work/new"
in=$work/in

echo "making the corpus in $in ..."
for seed in $(seq 1 "$seeds"); do
  for recipes in 1 7 60 400 1500; do
    python3 "$here/gen_cc_export.py" "$recipes" "$seed" >"$in/cc-$recipes-$seed"
    python3 "$here/hostile_variants.py" "$in/cc-$recipes-$seed" "$in" "$seed"
  done
  for bytes in 200 5000 70000 400000 1500000; do
    awk -v target="$bytes" -v seed="$seed" -f "$here/sievo_gen_export.awk" >"$in/mcb-$bytes-$seed"
    python3 "$here/hostile_variants.py" "$in/mcb-$bytes-$seed" "$in" "$seed"
  done
  for size in 300 5K 70K 400K 1500K; do
    python3 "$here/gen_wide_cc.py" "$size" "$seed" >"$in/cc-wide-$size-$seed"
    python3 "$here/hostile_variants.py" "$in/cc-wide-$size-$seed" "$in" "$seed"
    python3 "$here/gen_wide_mcb.py" "$size" "$seed" >"$in/mcb-wide-$size-$seed"
    python3 "$here/hostile_variants.py" "$in/mcb-wide-$size-$seed" "$in" "$seed"
  done
  for size in 5K 400K; do
    for ends in lf cr mixed; do
      python3 "$here/gen_wide_cc.py" "$size" "$seed" --line-ends "$ends" >"$in/cc-wide-$ends-$size-$seed"
      python3 "$here/gen_wide_mcb.py" "$size" "$seed" --line-ends "$ends" \
        >"$in/mcb-wide-$ends-$size-$seed"
    done
  done
  for size in 3K 70K; do
    python3 "$here/gen_wide_cc.py" "$size" "$seed" --damaged 0.05 >"$in/cc-wide-damaged-$size-$seed"
  done
done
: >"$in/cc-empty"
: >"$in/mcb-empty"

# One run in the folder of its build, so that both builds see the same names
# (the messages show them): import file, standard output, standard error,
# exit code.  The outputs of the run before are deleted first.
run() {  # binary side name mode limit
  local bin=$1 side=$2 name=$3 mode=$4 limit=$5 status=0
  rm -f "$work/$side"/*
  (
    cd "$work/$side" && ulimit -f "$limit"
    case $mode in
      file) exec "$bin" "../in/$name" import >stdout 2>stderr </dev/null ;;
      quiet) exec "$bin" -q "../in/$name" import >stdout 2>stderr </dev/null ;;
      stdin) exec "$bin" - import >stdout 2>stderr <"../in/$name" ;;
      stdout) exec "$bin" "../in/$name" - >stdout 2>stderr </dev/null ;;
    esac
  ) || status=$?
  echo "$status" >"$work/$side/status"
}

# What differs, shown briefly: the first differing byte of the file and the
# first lines of a diff, made readable (cat -v shows CR as ^M).
show_difference() {  # part
  local old=$work/old/$1 new=$work/new/$1
  [[ $show == 0 ]] && return
  if [[ ! -e $old || ! -e $new ]]; then
    echo "    only the $([[ -e $old ]] && echo old || echo new) build wrote it"
    return
  fi
  echo "    $(cmp "$old" "$new" 2>&1 | sed "s|$work/||g" | head -n 1)"
  diff <(cat -v "$old") <(cat -v "$new") | head -n "$show" | sed 's/^/    /' || true
}

inputs=0 runs=0 compared=0 differ=0 kept=0
declare -A differ_by_part=()
for input in "$in"/*; do
  name=$(basename "$input")
  case $name in
    cc-*) old=$old_skimo new=$new_skimo modes="file quiet stdin" ;;
    *) old=$old_sievo new=$new_sievo modes="file stdin stdout" ;;
  esac
  inputs=$((inputs + 1))
  for mode in $modes; do
    limits=unlimited
    [[ $mode == file ]] && limits="unlimited ${LIMITS:-}"
    for limit in $limits; do
      run "$old" old "$name" "$mode" "$limit"
      run "$new" new "$name" "$mode" "$limit"
      runs=$((runs + 1))
      for part in import stdout stderr status; do
        compared=$((compared + $(stat -c %s "$work/old/$part" 2>/dev/null || echo 0)))
        if [[ ! -e $work/old/$part && ! -e $work/new/$part ]]; then continue; fi
        if ! cmp -s "$work/old/$part" "$work/new/$part"; then
          echo "DIFFERENT: $name, $part (run: $mode, file-size limit $limit)"
          show_difference "$part"
          differ=$((differ + 1))
          differ_by_part[$part]=$((${differ_by_part[$part]:-0} + 1))
          case_dir=$keep/$name.$mode.$limit
          if [[ ! -d $case_dir && $kept -lt ${KEEP_MAX:-50} ]]; then
            kept=$((kept + 1))
            mkdir -p "$case_dir"
            cp "$input" "$case_dir/input"
            for side in old new; do
              for f in "$work/$side"/*; do cp "$f" "$case_dir/$side.${f##*/}"; done
            done
          fi
        fi
      done
    done
  done
done
bytes_in=$(du -sb "$in" | cut -f1)
echo "$inputs inputs ($bytes_in bytes), $runs runs of each build, $compared bytes of results" \
  "compared, $differ differences"
if [[ $differ -gt 0 ]]; then
  for part in import stdout stderr status; do
    echo "  $part: ${differ_by_part[$part]:-0}"
  done
  echo "inputs and both builds' results of $kept runs that differ: $keep/NAME.RUN.LIMIT/"
  echo "  (input; old.import, old.stdout, old.stderr, old.status; the same for new)"
  exit 1
fi
