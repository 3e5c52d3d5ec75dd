#!/usr/bin/env bash
# scripts/sample.sh on a machine that has none of the tools: as root it asks
# apt for the compiler, CMake and make and for nothing else (no test or
# packaging tool); as another user it calls apt not at all and says that
# installing needs root, naming the command.  The test command's
# scripts/ensure-deps.sh asks for the test tools too.
#
#   bash tests/package/check_sample_deps.sh SOURCE_DIR
#
# The machine without tools is a PATH holding only stand-ins: apt-get and
# sudo note their arguments and succeed, id gives the user id asked for, and
# the few commands the scripts need to start.
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_sample_deps.sh: $*" >&2; exit 1; }

bin=$work/bin
mkdir -p "$bin"
for tool in bash dirname mktemp rm cat tail; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
for tool in apt-get sudo; do
  printf '#!%s\necho "%s $*" >>"%s/calls"\n' "$(command -v bash)" "$tool" "$work" >"$bin/$tool"
done
printf '#!%s\necho "$FAKE_UID"\n' "$(command -v bash)" >"$bin/id"
# The stand-ins only: chmod on a link would change the system program it
# points to (and fails for a user who does not own it).
chmod 755 "$bin/apt-get" "$bin/sudo" "$bin/id"

run() {  # uid script [argument]
  : >"$work/calls"
  FAKE_UID=$1 PATH=$bin "$(command -v bash)" "$source/scripts/$2" ${3:+"$3"} >"$work/out" 2>&1 || true
}
installed() { sed -n 's/^apt-get install -y -qq //p' "$work/calls" | tr ' ' '\n' | LC_ALL=C sort | xargs; }

run 0 sample.sh
[ "$(installed)" = "cmake g++ make" ] ||
  fail "sample.sh as root asked apt for: $(installed) (only cmake g++ make wanted); it said:"$'\n'"$(cat "$work/out")"
! grep -qvE '^apt-get (update -qq|install -y -qq .*)$' "$work/calls" ||
  fail "sample.sh called more than apt-get update and install:"$'\n'"$(cat "$work/calls")"
grep -qx 'installing: cmake make g++' "$work/out" ||
  fail "sample.sh did not name what it installs in one line:"$'\n'"$(cat "$work/out")"

run 1000 sample.sh
[ ! -s "$work/calls" ] || fail "sample.sh as another user called:"$'\n'"$(cat "$work/calls")"
grep -qF "Installing them needs root: run 'sudo apt-get install cmake make g++'" "$work/out" ||
  fail "sample.sh as another user did not say that it needs root:"$'\n'"$(cat "$work/out")"

run 0 ensure-deps.sh
for package in cmake g++ make groff-base git dpkg-dev debhelper file binutils lintian; do
  grep -qw -- "$package" <<<"$(installed)" || fail "the test command's ensure-deps lacks $package"
done
echo "sample.sh asks apt for cmake g++ make only, and says that it needs root when it does;" \
     "the test command asks for the test tools too"
