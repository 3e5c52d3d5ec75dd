#!/usr/bin/env bash
# The release tarball and the Debian source package, as a Debian packager
# makes and checks them.
#
#   bash tests/package/check_source_package.sh SOURCE_DIR BUILD_DIR VERSION
#
# - The release tarball (scripts/release-tarball.sh) of the checkout as it
#   stands (HEAD, or a commit of the working tree when it differs) is the same
#   bytes twice, holds no debian/ and only the modes 0755 and 0644.
# - SOURCE_DATE_EPOCH: BUILD_DIR's package takes the time of the last commit;
#   the tarball unpacked inside another git checkout takes not that
#   checkout's commit but the date of debian/changelog, or without debian/ of
#   NEWS's latest release.
# - The tarball as ladle-converters_VERSION.orig.tar.gz with debian/ beside it:
#   dpkg-buildpackage -us -uc (under umask 077, with parallel jobs; its
#   dh_auto_test runs the test suite but not this test) builds the source
#   and binary packages; lintian -EvIL +pedantic on the .changes reports no
#   error and no warning (the other tags are shown); the programs use the
#   system's C++ runtime, are hardened and stripped, the debug symbols are in
#   the -dbgsym package; every folder of the .deb is 0755, and debian.tar.xz
#   holds only 0755 and 0644 (debian/ copied under umask 077 and given those
#   modes, as a packager does).
# - The .deb installed into a throwaway root (dpkg --root) passes every test
#   of debian/tests/control.
#
# Exit code 77 (skipped) with the reason when a tool is missing or the source
# folder is not a git checkout of its own.
set -euo pipefail
source=$(cd "$1" && pwd -P)
build=$(cd "$2" && pwd -P)
version=$3
fail() { echo "check_source_package.sh: $*" >&2; exit 1; }
skip() { echo "skipped: $*"; exit 77; }

for tool in git dpkg-buildpackage dh lintian dpkg-deb readelf; do
  command -v "$tool" >/dev/null 2>&1 ||
    skip "$tool is not installed (bash scripts/ensure-deps.sh installs it)"
done
top=$(git -C "$source" rev-parse --show-toplevel 2>/dev/null || true)
[ -n "$top" ] && [ "$(cd "$top" && pwd -P)" = "$source" ] ||
  skip "$source is not a git checkout of its own, so there is no commit to make a release tarball of"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)

# The release tarball, twice, of the checkout as it stands: HEAD, or when
# files differ from it (new ones not ignored included), a commit of the
# working tree on top of HEAD, with HEAD's time, made in an index of its own
# (the checkout's index, branch and files stay as they are).
git -C "$source" read-tree --index-output="$work/index" HEAD
GIT_INDEX_FILE=$work/index git -C "$source" add -A
tree=$(GIT_INDEX_FILE=$work/index git -C "$source" write-tree)
commit=HEAD
if [ "$tree" != "$(git -C "$source" rev-parse 'HEAD^{tree}')" ]; then
  date=$(git -C "$source" log -1 --format=%cD)
  commit=$(GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@localhost GIT_AUTHOR_DATE=$date \
    GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@localhost GIT_COMMITTER_DATE=$date \
    git -C "$source" commit-tree "$tree" -p HEAD -m "the working tree")
fi
first=$(bash "$source/scripts/release-tarball.sh" -o "$work/first" "$commit" 2>/dev/null)
second=$(bash "$source/scripts/release-tarball.sh" --orig -o "$work/deb" "$commit" 2>/dev/null)
[ "$(basename "$first")" = "ladle-converters-$version.tar.gz" ] || fail "tarball named $first"
cmp "$first" "$second" >&2 || fail "two release tarballs of one commit differ"
listing=$(tar -tvzf "$first")
odd=$(awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/' <<<"$listing")
[ -z "$odd" ] || fail "release tarball modes other than 0755 and 0644:"$'\n'"$odd"
stray=$(awk '{print $6}' <<<"$listing" | grep -vE "^ladle-converters-$version/" || true)
[ -z "$stray" ] || fail "release tarball files outside ladle-converters-$version/: $stray"
! grep -qE " ladle-converters-$version/(debian|build[^/]*)/" <<<"$listing" ||
  fail "the release tarball holds debian/ or a build folder"

# SOURCE_DATE_EPOCH, read as cpack reads it.
epoch_of() {  # build_dir
  printf 'include("%s/source_date_epoch.cmake")\nmessage("$ENV{SOURCE_DATE_EPOCH}")\n' "$1" \
    >"$work/epoch.cmake"
  env -u SOURCE_DATE_EPOCH cmake -P "$work/epoch.cmake" 2>&1
}
changelog_epoch() {  # changelog
  date -u -d "$(sed -n 's/^ -- .*>  //p' "$1" | head -n 1)" +%s
}
[ "$(epoch_of "$build")" = "$(git -C "$source" log -1 --format=%ct)" ] ||
  fail "the build folder's package does not take the time of the last commit"
outer=$work/outer
mkdir -p "$outer"
git -C "$outer" init -q
git -C "$outer" -c user.name=t -c user.email=t@t commit -q --allow-empty -m outer \
  --date=@1000000000
tar -xzf "$first" -C "$outer"
unpacked=$outer/ladle-converters-$version
cmake -S "$unpacked" -B "$work/inner" -DBUILD_TESTING=OFF >"$work/inner.log" 2>&1 ||
  { cat "$work/inner.log" >&2; fail "configuring the tarball failed"; }
news_day=$(sed -n '1s/^.*(\(.*\))$/\1/p' "$unpacked/NEWS")
[ "$(epoch_of "$work/inner")" = "$(date -u -d "$news_day 12:00" +%s)" ] ||
  fail "a tree unpacked in another checkout does not take the date of NEWS's latest release"
cp -a "$source/debian" "$unpacked/"
[ "$(epoch_of "$work/inner")" = "$(changelog_epoch "$unpacked/debian/changelog")" ] ||
  fail "a tree unpacked in another checkout does not take the date of debian/changelog"

# The Debian source and binary packages.
tree=$work/deb/ladle-converters-$version
tar -xzf "$second" -C "$work/deb"
# debian/ put beside the tarball as a packager under umask 077 puts it: the
# copy has 0600 and 0700, and is given 0644 and 0755 where it is made, since
# dpkg-source packs it with the modes it finds.
(umask 077 && cp -r "$source/debian" "$tree/" && chmod -R u+rwX,go+rX,go-w "$tree/debian")
# Debian's compiler and flags, not the ones this build folder was made with
# (CXX=clang++, say, whose debug sections dh_dwz does not know).
(cd "$tree" && umask 077 &&
  env -u CC -u CXX -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS dpkg-buildpackage -us -uc -j"$jobs") \
  >"$work/build.log" 2>&1 ||
  { tail -n 80 "$work/build.log" | sed "s/^/  | /" >&2; fail "dpkg-buildpackage failed (its last lines above)"; }
debian_version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
changes=$work/deb/ladle-converters_${debian_version}_$arch.changes
deb=$work/deb/ladle-converters_${debian_version}_$arch.deb
dbgsym=$work/deb/ladle-converters-dbgsym_${debian_version}_$arch.deb
[ -f "$dbgsym" ] || dbgsym=${dbgsym%.deb}.ddeb
for file in "$changes" "$deb" "$dbgsym" "$work/deb/ladle-converters_$debian_version.dsc" \
            "$work/deb/ladle-converters_$debian_version.debian.tar.xz"; do
  [ -f "$file" ] || fail "dpkg-buildpackage made no $(basename "$file"): $(ls "$work/deb")"
done
grep -qE '[0-9]+% tests passed, 0 tests failed' "$work/build.log" ||
  fail "dh_auto_test ran no test suite"

lintian_out=$(lintian -EvIL +pedantic "$changes" 2>&1 | grep -v '^running with root privileges' || true)
if grep -qE '^[EW]: ' <<<"$lintian_out"; then
  fail "lintian:"$'\n'"$lintian_out"
fi
grep -E '^[IPX]: ' <<<"$lintian_out" || true

odd=$(tar -tvJf "$work/deb/ladle-converters_$debian_version.debian.tar.xz" |
  awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/')
[ -z "$odd" ] || fail "debian.tar.xz of a umask 077 debian/: modes other than 0755 and 0644:"$'\n'"$odd"
odd=$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"')
[ -z "$odd" ] || fail "folders of the .deb built under umask 077 are not 0755:"$'\n'"$odd"
dpkg-deb -x "$deb" "$work/unpacked"
dpkg-deb -x "$dbgsym" "$work/dbgsym"
for program in skimo sievo; do
  binary=$work/unpacked/usr/bin/$program
  dynamic=$(readelf -d -W "$binary")
  grep -q '(NEEDED).*\[libstdc++\.so\.6\]' <<<"$dynamic" ||
    fail "$program does not use the system's C++ runtime"
  grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "$program: no BIND_NOW"
  grep -qE '\(FLAGS_1\).*PIE' <<<"$dynamic" || fail "$program: not PIE"
  ! readelf -S -W "$binary" | grep -qE ' \.(symtab|debug_[a-z]+) ' || fail "$program is not stripped"
  id=$(readelf -n "$binary" | sed -n 's/^ *Build ID: //p')
  [ -f "$work/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
    fail "the -dbgsym package lacks the debug symbols of $program"
done

# debian/tests against the package installed into a throwaway root.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
force=(--force-depends)
[ "$(id -u)" = 0 ] || force+=(--force-not-root)
# dpkg wants ldconfig and start-stop-daemon on PATH: the system's sbin
# folders, outside a normal user's PATH.
PATH=$PATH:/usr/sbin:/sbin dpkg --root="$root" "${force[@]}" --log=/dev/null -i "$deb" \
  >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg --root -i failed"; }
tests=$(sed -n 's/^Tests: *//p' "$source/debian/tests/control" | tr ', ' '\n\n' | sed '/^$/d')
[ -n "$tests" ] || fail "debian/tests/control names no test"
for test in $tests; do
  mkdir -p "$work/autopkgtest-$test"
  (cd "$tree" && INSTALL_ROOT=$root AUTOPKGTEST_TMP=$work/autopkgtest-$test \
     "./debian/tests/$test") >"$work/test.log" 2>&1 ||
    { cat "$work/test.log" >&2; fail "debian/tests/$test failed against the installed package"; }
done
echo "release tarball the same bytes twice; SOURCE_DATE_EPOCH from the own checkout only;" \
     "$(basename "$changes"): built, lintian without error or warning, system C++ runtime," \
     "debug symbols apart, folders 0755; debian/tests pass: $(echo $tests)"
