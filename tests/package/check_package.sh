#!/usr/bin/env bash
# The install tree and the Debian package of a build folder.
#
#   bash tests/package/check_package.sh BUILD_DIR SOURCE_DIR OPTIMISED \
#        BUILD_TYPE GENERATOR CXX_COMPILER VERSION STATIC_RUNTIME
#
# Always: the install tree and the package hold exactly the expected files, the
# manual pages and the changelog compressed, the programs stripped only by
# cmake --install --strip and in the package, every folder 0755 and every file
# 0644 or 0755 (the package's ar members 0644) though everything here is made
# under umask 077, and the bash completion offers every option that --help
# lists.  For an optimised
# build (OPTIMISED = ON) also what a Debian packager checks: a second build of
# the same sources in another folder gives a package of the same bytes;
# lintian finds no error and no warning; both programs are hardened (PIE,
# BIND_NOW with RELRO, stack protector or fortified calls) and need nothing at
# run time but the C library (with STATIC_RUNTIME = ON; else the system's C++
# runtime too); the package installs into an empty root with
# dpkg --root, and both installed programs run from there.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
optimised=$3
build_type=$4
generator=$5
compiler=$6
version=$7
static_runtime=$8
# The strictest umask a developer has: nothing installed or packaged may
# depend on a kinder one.
umask 077
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

doc=share/doc/ladle-converters
expected_files() {  # prefix
  printf '%s\n' \
    "$1/bin/sievo" \
    "$1/bin/skimo" \
    "$1/share/bash-completion/completions/sievo" \
    "$1/share/bash-completion/completions/skimo" \
    "$1/$doc/NEWS" \
    "$1/$doc/README.md" \
    "$1/$doc/changelog.gz" \
    "$1/$doc/copyright" \
    "$1/$doc/samples/clean.cc" \
    "$1/$doc/samples/recipes.cc" \
    "$1/$doc/samples/recipes.mcb" \
    "$1/share/man/man1/sievo.1.gz" \
    "$1/share/man/man1/skimo.1.gz"
}
fail() { echo "check_package.sh: $*" >&2; exit 1; }

# The options of a program's --help: the words that start its "Options:" lines.
help_options() {  # program
  "$1" --help | awk '/^Options:$/ {on = 1; next} on && /^$/ {exit}
    on {for (i = 1; i <= NF && $i ~ /^-/; i++) {sub(/,$/, "", $i); print $i}}' | LC_ALL=C sort
}

# What the installed completion offers after "NAME -" (one word a line).
completion_options() {  # completion_file name
  bash -c 'source "$1"; COMP_WORDS=("$2" -); COMP_CWORD=1
    _ladle_converters "$2" - "$2"; printf "%s\n" "${COMPREPLY[@]}"' _ "$1" "$2" | LC_ALL=C sort
}

stripped() {  # binary
  local sections
  sections=$(readelf -S -W "$1")
  ! grep -qE ' \.(symtab|debug_[a-z]+|comment) ' <<<"$sections"
}

# Every folder under ROOT 0755, every file 0644 or 0755 (links aside).
check_modes() {  # root what
  local odd
  odd=$(find "$1" -mindepth 1 \( -type d ! -perm 0755 -o -type f ! -perm 0644 ! -perm 0755 \) \
          -printf '%m %P\n')
  [ -z "$odd" ] || fail "$2 under umask 077: modes other than 0755 and 0644:"$'\n'"$odd"
}

# cmake --install
cmake --install "$build" --prefix "$work/root" >/dev/null
installed=$(cd "$work/root" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$(expected_files . | sed 's|^\./||')" ] ||
  fail "install tree differs:"$'\n'"$installed"
check_modes "$work/root" "cmake --install"
cmake --install "$build" --prefix "$work/stripped" --strip >/dev/null
for program in skimo sievo; do
  [ -x "$work/root/bin/$program" ] || fail "$program not executable"
  [ "$("$work/root/bin/$program" --version | head -n 1)" = "$program (ladle-converters) $version" ] ||
    fail "installed $program does not run"
  # Stripping is asked for, never done behind the packager's back.
  ! stripped "$work/root/bin/$program" || fail "cmake --install stripped $program unasked"
  stripped "$work/stripped/bin/$program" || fail "cmake --install --strip left $program unstripped"
  gzip -t "$work/root/share/man/man1/$program.1.gz" || fail "$program.1.gz"
  cmp -s <(gzip -dc "$work/root/share/man/man1/$program.1.gz") "$source/man/$program.1" ||
    fail "$program.1.gz is not man/$program.1"
  offered=$(completion_options "$work/root/share/bash-completion/completions/$program" "$program")
  missing=$(LC_ALL=C comm -23 <(help_options "$work/root/bin/$program") <(echo "$offered"))
  [ -z "$missing" ] || fail "the bash completion of $program lacks: $missing"
done
[ "$(readlink "$work/root/share/bash-completion/completions/sievo")" = skimo ] ||
  fail "completions/sievo is not a link to skimo"
grep -q '^License: Expat$' "$work/root/$doc/copyright" || fail "copyright names no licence"
grep -qF "ladle-converters ($version) " <<<"$(gzip -dc "$work/root/$doc/changelog.gz")" ||
  fail "changelog"

# cpack -G DEB
package() {  # build_dir output_dir
  (cd "$1" && cpack -G DEB -B "$2" >"$2.log" 2>&1) || { cat "$2.log" >&2; fail "cpack failed in $1"; }
  local debs=("$2"/ladle-converters_"$version"_*.deb)
  [ -f "${debs[0]}" ] || fail "no ladle-converters_${version}_*.deb in: $(ls "$2")"
  echo "${debs[0]}"
}
deb=$(package "$build" "$work/pkg")
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
[ "$listed" = "$(expected_files ./usr)" ] || fail "package files differ:"$'\n'"$listed"
[ "$(dpkg-deb -f "$deb" Package)" = ladle-converters ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
odd=$(dpkg-deb -c "$deb" | awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/')
[ -z "$odd" ] || fail "package modes other than 0755 and 0644:"$'\n'"$odd"
# The ar members too: the package made under umask 077 has the bytes of one
# made under any other.
odd=$(ar tv "$deb" | awk '$1 != "rw-r--r--"')
[ -z "$odd" ] || fail "ar members of the package under umask 077 not 0644:"$'\n'"$odd"
dpkg-deb -x "$deb" "$work/unpacked"
for program in skimo sievo; do
  stripped "$work/unpacked/usr/bin/$program" || fail "packaged $program is not stripped"
done
grep -q 'libc6' <<<"$(dpkg-deb -f "$deb" Depends)" || fail "no library dependencies worked out"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
grep -q '^recipe file converters for Ladlewright' <<<"$(dpkg-deb -f "$deb" Description)" ||
  fail "description"

if [ "$optimised" != ON ]; then
  echo "install tree and $(basename "$deb") hold the expected files" \
       "(the release checks need an optimised build without sanitizers)"
  exit 0
fi

# The same sources built again in another folder give the same bytes.
cmake -S "$source" -B "$work/second" -G "$generator" -DCMAKE_BUILD_TYPE="$build_type" \
  -DCMAKE_CXX_COMPILER="$compiler" -DLADLE_STATIC_RUNTIME="$static_runtime" -DBUILD_TESTING=OFF \
  >"$work/second.log" 2>&1 &&
  cmake --build "$work/second" -j"$(nproc)" >>"$work/second.log" 2>&1 ||
  { cat "$work/second.log" >&2; fail "the second build failed"; }
second=$(package "$work/second" "$work/pkg2")
cmp "$deb" "$second" >&2 || fail "two builds of the same sources give different packages"

# lintian as a Debian packager runs it: no error, no warning.
lintian_out=$(lintian -EvIL +pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
if grep -qE '^[EW]: ' <<<"$lintian_out"; then
  fail "lintian:"$'\n'"$lintian_out"
fi
grep -E '^[IPX]: ' <<<"$lintian_out" >&2 || true

# Hardening and the run-time needs of the packaged binaries.
for program in skimo sievo; do
  binary=$work/unpacked/usr/bin/$program
  dynamic=$(readelf -d -W "$binary")
  grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "$program: no BIND_NOW"
  grep -qE '\(FLAGS_1\).*PIE' <<<"$dynamic" || fail "$program: not PIE"
  grep -q GNU_RELRO <<<"$(readelf -l -W "$binary")" || fail "$program: no RELRO"
  grep -qE ' (__stack_chk_fail|__[a-z_]+_chk)(@|$)' <<<"$(readelf --dyn-syms -W "$binary")" ||
    fail "$program: neither a stack-protector nor a fortified symbol"
  needed=$(awk '/\(NEEDED\)/ {gsub(/[][]/, "", $NF); print $NF}' <<<"$dynamic")
  allowed='libc\.so\.6|libm\.so\.6|ld-linux[-a-z0-9_.]*\.so\.[0-9]+'
  [ "$static_runtime" = ON ] || allowed+='|libstdc\+\+\.so\.6|libgcc_s\.so\.1'
  unwanted=$(grep -vE "^($allowed)\$" <<<"$needed" || true)
  [ -z "$unwanted" ] || fail "$program needs more than the C library: $unwanted"
  for folder in "$source" "$build"; do
    ! grep -qaF "$folder" "$binary" || fail "packaged $program holds the path $folder"
  done
done

# Installed into an empty root, both programs run from there.
root=$work/dpkg-root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
force=(--force-depends)
[ "$(id -u)" = 0 ] || force+=(--force-not-root)
# dpkg wants ldconfig and start-stop-daemon on PATH: the system's sbin
# folders, outside a normal user's PATH.
PATH=$PATH:/usr/sbin:/sbin dpkg --root="$root" "${force[@]}" --log=/dev/null -i "$deb" \
  >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg --root -i failed"; }
for program in skimo sievo; do
  [ "$("$root/usr/bin/$program" --version | head -n 1)" = "$program (ladle-converters) $version" ] ||
    fail "$program from the dpkg root does not run"
done
"$root/usr/bin/skimo" -q "$root/usr/$doc/samples/recipes.cc" "$work/sample.lw" >/dev/null ||
  fail "the installed skimo does not convert the installed sample"
"$root/usr/bin/sievo" "$root/usr/$doc/samples/recipes.mcb" "$work/sample.txt" ||
  fail "the installed sievo does not convert the installed sample"
echo "$(basename "$deb"): the expected files and modes, the same bytes twice, lintian clean, hardened," \
     "C library only, installs and runs from a dpkg root"
