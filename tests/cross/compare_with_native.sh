#!/usr/bin/env bash
# Compares the programs of a cross build with this machine's: each converts
# the samples and generated exports full of awkward quantities
# (quantity_exports.py, seeds 1 to $SEEDS, 100 unless told), and checks
# them (--check); the import files, standard output, standard error and
# exit codes must be the same bytes.
#
#   compare_with_native.sh NATIVE_BUILD CROSS_BUILD "EMULATOR ARGS..."
#
# Prints one line per difference and a last line with the figures; exit
# code 1 when anything differs.
set -euo pipefail
native=$1
cross=$2
read -r -a emulator <<<"$3"
here=$(cd "$(dirname "$0")" && pwd)
samples=$here/../../samples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/exports" "$work/native" "$work/cross"
for seed in $(seq 1 "${SEEDS:-100}"); do
  python3 "$here/quantity_exports.py" "$seed" "$work/exports"
done
cp "$samples/recipes.cc" "$samples/recipes.mcb" "$work/exports/"

# run SIDE PROGRAM ARGS...: one run in SIDE's folder, its outcome in files.
run() {
  local side=$1 program=$2
  shift 2
  local bin=$native/$program
  local -a prefix=()
  if [ "$side" = cross ]; then
    bin=$cross/$program
    prefix=("${emulator[@]}")
  fi
  (
    cd "$work/$side"
    rm -f out.txt
    status=0
    "${prefix[@]}" "$bin" "$@" >stdout 2>stderr </dev/null || status=$?
    echo "$status" >status
  )
}

runs=0
differ=0
for export in "$work"/exports/*; do
  case $export in
    *.cc) program=skimo/skimo ;;
    *) program=sievo/sievo ;;
  esac
  for mode in convert check; do
    args=("$export" out.txt)
    [ "$mode" = convert ] || args=(--check "$export")
    run native "$program" "${args[@]}"
    run cross "$program" "${args[@]}"
    runs=$((runs + 1))
    for part in out.txt stdout stderr status; do
      if [ -e "$work/native/$part" ] || [ -e "$work/cross/$part" ]; then
        if ! cmp -s "$work/native/$part" "$work/cross/$part"; then
          differ=$((differ + 1))
          echo "differs: $(basename "$export") ($mode): $part"
          diff <(od -c "$work/native/$part" 2>/dev/null) <(od -c "$work/cross/$part" 2>/dev/null) |
            head -n 6 || true
        fi
      fi
    done
  done
done
echo "$runs runs compared with this machine's programs: $differ differences"
[ "$differ" -eq 0 ]
