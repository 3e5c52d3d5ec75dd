#!/usr/bin/env bash
# The release tarball of a commit: ladle-converters-VERSION.tar.gz, every file
# under ladle-converters-VERSION/, made with git archive (VERSION is the one
# of CMakeLists.txt).  The same commit gives the same bytes: git archive
# takes the commit's tree and its time for every time stamp, the modes are
# 0644 and 0755 (folders 0755) whatever the umask, and gzip writes no name
# or time.  debian/ is left out (.gitattributes): the Debian source package
# adds it beside the tarball.
#
#   bash scripts/release-tarball.sh                  # HEAD, into the current folder
#   bash scripts/release-tarball.sh -o DIR COMMIT    # a commit, into DIR
#   bash scripts/release-tarball.sh --orig -o ..     # named as Debian's upstream
#                                                    # tarball: ladle-converters_VERSION.orig.tar.gz
#
# It prints the tarball's path.  Only the project's own checkout can make it:
# a source folder that is not the top of a git checkout (an unpacked tarball,
# or one unpacked inside another repository) is refused.  Changes not
# committed are not in it.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd -P)
out=.
orig=0
commit=HEAD
while [ $# -gt 0 ]; do
  case $1 in
    -o) [ $# -ge 2 ] || { echo "release-tarball.sh: -o needs a folder" >&2; exit 1; }
        out=$2; shift 2 ;;
    --orig) orig=1; shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "release-tarball.sh: unknown option $1" >&2; exit 1 ;;
    *) commit=$1; shift ;;
  esac
done

top=$(git -C "$source" rev-parse --show-toplevel 2>/dev/null || true)
if [ -z "$top" ] || [ "$(cd "$top" && pwd -P)" != "$source" ]; then
  echo "release-tarball.sh: $source is not the top of a git checkout of its own;" \
       "the release tarball is made from a commit of the project's checkout" >&2
  exit 1
fi
git -C "$source" rev-parse --verify --quiet "$commit^{commit}" >/dev/null ||
  { echo "release-tarball.sh: $commit is not a commit" >&2; exit 1; }
version=$(git -C "$source" show "$commit:CMakeLists.txt" |
  sed -n 's/^project(ladle_converters VERSION \([0-9][0-9.]*\) .*/\1/p')
[ -n "$version" ] || { echo "release-tarball.sh: no version in CMakeLists.txt of $commit" >&2; exit 1; }
if [ "$commit" = HEAD ] && [ -n "$(git -C "$source" status --porcelain --untracked-files=no)" ]; then
  echo "release-tarball.sh: note: the changes not committed are not in the tarball" >&2
fi

name=ladle-converters-$version
if [ "$orig" = 1 ]; then file=ladle-converters_$version.orig.tar.gz; else file=$name.tar.gz; fi
mkdir -p "$out"
path=$(cd "$out" && pwd)/$file
git -C "$source" -c tar.umask=0022 archive --format=tar --prefix="$name/" "$commit" |
  gzip -9 -n >"$path.part"
mv "$path.part" "$path"
echo "$path"
