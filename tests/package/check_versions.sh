#!/usr/bin/env bash
# CMakeLists.txt holds the one version (VERSION, given here); every file that
# names it names the same: the upstream part of the Debian version, NEWS
# (which the standalone package's changelog is made from), and both manual
# pages.
#
#   bash tests/package/check_versions.sh SOURCE_DIR VERSION
set -euo pipefail
source=$1
version=$2
failed=0
expect() {  # file what found
  if [ "$3" != "$version" ]; then
    echo "$1: $2 is '$3', not the version $version of CMakeLists.txt" >&2
    failed=1
  fi
}
top_entry() { sed -n '1s/^ladle-converters (\([^)]*\)).*/\1/p' "$source/$1"; }
# The release tarball leaves debian/ out: there the Debian version is not
# checked, and the test says so.
if [ -f "$source/debian/changelog" ]; then
  debian=$(top_entry debian/changelog)
  expect debian/changelog "the latest entry's upstream version" "${debian%-*}"
else
  echo "debian/changelog: not checked, this tree has no debian/ (as the release tarball)"
fi
expect NEWS "the first line's version" "$(sed -n '1s/^ladle-converters \([^ ]*\).*/\1/p' "$source/NEWS")"
for page in skimo sievo; do
  expect "man/$page.1" "the .TH line's version" \
    "$(sed -n "1s/^\.TH [A-Z]* 1 \"[^\"]*\" \"$page \([^\"]*\)\".*/\1/p" "$source/man/$page.1")"
done
[ "$failed" = 0 ] || exit 1
echo "debian/changelog, NEWS and the manual pages name version $version"
