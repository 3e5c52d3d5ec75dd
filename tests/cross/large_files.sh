#!/usr/bin/env bash
# Files beyond 2 GiB on a 32-bit build: skimo reads a 3 GiB export (a
# sparse file: 3 GiB of nothing, then the sample's recipes) to its end, and
# sievo --append adds the sample's recipes to a 3 GiB import file.  Both
# must end with exit code 0 and write what this machine's programs write.
#
#   large_files.sh NATIVE_BUILD CROSS_BUILD "RUNNER ARGS..."
set -euo pipefail
native=$1
cross=$2
read -r -a runner <<<"$3"
samples=$(cd "$(dirname "$0")/../../samples" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for side in native cross; do
  mkdir "$work/$side"
  cd "$work/$side"
  truncate -s 3G big.cc
  cat "$samples/recipes.cc" >>big.cc
  truncate -s 3G big.txt
  printf 'old\r\n' >>big.txt
  bin=$native
  prefix=()
  if [ "$side" = cross ]; then
    bin=$cross
    prefix=("${runner[@]}")
  fi
  status=0
  "${prefix[@]}" "$bin/skimo/skimo" big.cc out.lw >skimo.out 2>&1 || status=$?
  [ "$status" = 0 ] || { echo "$side skimo on a 3 GiB export: exit code $status"; cat skimo.out; failed=1; }
  status=0
  "${prefix[@]}" "$bin/sievo/sievo" --append "$samples/recipes.mcb" big.txt >sievo.out 2>&1 ||
    status=$?
  [ "$status" = 0 ] || { echo "$side sievo --append to a 3 GiB file: exit code $status"; cat sievo.out; failed=1; }
  tail -c 100000 big.txt >big.end
  rm big.cc big.txt
done
for part in out.lw skimo.out sievo.out big.end; do
  cmp -s "$work/native/$part" "$work/cross/$part" || { echo "differs from this machine's: $part"; failed=1; }
done
[ "$failed" = 0 ] && echo "a 3 GiB export read and a 3 GiB import file added to, as on this machine"
exit "$failed"
