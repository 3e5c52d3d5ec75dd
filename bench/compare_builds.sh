#!/usr/bin/env bash
# Converts a large set of generated exports with two builds and compares every
# byte of what they give: the import file, standard output, standard error
# and the exit code.  Speed work must leave all four unchanged.
#
# Usage: bash bench/compare_builds.sh OLD NEW [SEEDS]
#   OLD, NEW  each a folder holding skimo and sievo, or a build folder
#             (batch/skimo, interactive/sievo)
#   SEEDS     generator seeds per size (default 6)
#   LIMITS    (environment) file-size limits in KB under which every input is
#             converted once more, e.g. LIMITS="7 100": the runs that end with
#             a full disk part way, with the titles shown up to that point
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seeds=${3:-6}

find_binary() {  # folder name subfolder
  if [[ -x "$1/$2" ]]; then echo "$1/$2"; elif [[ -x "$1/$3/$2" ]]; then echo "$1/$3/$2"; else
    echo "no $2 in $1" >&2
    exit 2
  fi
}
old=$(cd "$1" && pwd) new=$(cd "$2" && pwd)
old_skimo=$(find_binary "$old" skimo batch)
old_sievo=$(find_binary "$old" sievo interactive)
new_skimo=$(find_binary "$new" skimo batch)
new_sievo=$(find_binary "$new" sievo interactive)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/old" "$work/new"

for seed in $(seq 1 "$seeds"); do
  for recipes in 1 7 60 400 1500; do
    python3 "$here/gen_cc_export.py" "$recipes" "$seed" >"$work/in/cc-$recipes-$seed"
    python3 "$here/hostile_variants.py" "$work/in/cc-$recipes-$seed" "$work/in" "$seed"
  done
  for bytes in 200 5000 70000 400000 1500000; do
    awk -v target="$bytes" -v seed="$seed" -f "$here/sievo_gen_export.awk" \
      >"$work/in/mcb-$bytes-$seed"
    python3 "$here/hostile_variants.py" "$work/in/mcb-$bytes-$seed" "$work/in" "$seed"
  done
done
: >"$work/in/cc-empty"
: >"$work/in/mcb-empty"

# One run, inside the folder of its build so that both builds see the same
# names (the messages show them): import file, standard output, standard
# error, exit code.
run() {  # binary folder name [limit]
  local status=0
  (cd "$work/$2" && ulimit -f "${4:-unlimited}" &&
    exec "$1" "../in/$3" "$3.import" >"$3.stdout" 2>"$3.stderr" </dev/null) ||
    status=$?
  echo "$status" >"$work/$2/$3.status"
}

inputs=0 compared=0 differ=0
for input in "$work"/in/*; do
  name=$(basename "$input")
  case $name in
    cc-*) old=$old_skimo new=$new_skimo ;;
    *) old=$old_sievo new=$new_sievo ;;
  esac
  inputs=$((inputs + 1))
  for limit in unlimited ${LIMITS:-}; do
    run "$old" old "$name" "$limit"
    run "$new" new "$name" "$limit"
    for part in import stdout stderr status; do
      compared=$((compared + $(stat -c %s "$work/old/$name.$part" 2>/dev/null || echo 0)))
      if ! cmp -s "$work/old/$name.$part" "$work/new/$name.$part"; then
        echo "DIFFERENT: $name ($part, file-size limit $limit)"
        differ=$((differ + 1))
      fi
    done
    rm -f "$work/old/$name".* "$work/new/$name".*
  done
done
bytes_in=$(du -sb "$work/in" | cut -f1)
echo "$inputs inputs ($bytes_in bytes), $compared bytes of results compared, $differ differences"
[[ $differ -eq 0 ]]
