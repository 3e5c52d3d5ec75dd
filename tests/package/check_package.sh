#!/usr/bin/env bash
# The install tree and the Debian package of a build folder hold exactly the
# two programs, their manual pages, the README and the samples.
#
#   bash tests/package/check_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected_files() {  # prefix
  printf '%s\n' \
    "$1/bin/sievo" \
    "$1/bin/skimo" \
    "$1/share/doc/ladle-converters/README.md" \
    "$1/share/doc/ladle-converters/samples/recipes.cc" \
    "$1/share/doc/ladle-converters/samples/recipes.mcb" \
    "$1/share/man/man1/sievo.1" \
    "$1/share/man/man1/skimo.1"
}
fail() { echo "check_package.sh: $*" >&2; exit 1; }

# cmake --install
cmake --install "$build" --prefix "$work/root" >/dev/null
installed=$(cd "$work/root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$(expected_files . | sed 's|^\./||')" ] ||
  fail "install tree differs:"$'\n'"$installed"
[ -x "$work/root/bin/skimo" ] && [ -x "$work/root/bin/sievo" ] || fail "programs not executable"
[ "$("$work/root/bin/skimo" --version)" = "skimo 1.0" ] || fail "installed skimo does not run"

# cpack -G DEB
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/pkg/ladle-converters_1.0_*.deb)
[ -f "${debs[0]}" ] || fail "no ladle-converters_1.0_*.deb in: $(ls "$work/pkg")"
deb=${debs[0]}
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
[ "$listed" = "$(expected_files ./usr)" ] || fail "package files differ:"$'\n'"$listed"
[ "$(dpkg-deb -f "$deb" Package)" = ladle-converters ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = 1.0 ] || fail "package version"
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no library dependencies worked out"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
dpkg-deb -f "$deb" Description | grep -q '^recipe file converters for Ladlewright' ||
  fail "description"
echo "install tree and $(basename "$deb") hold the expected files"
