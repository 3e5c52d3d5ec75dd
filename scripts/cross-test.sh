#!/usr/bin/env bash
# Builds the programs and the test suite for another Debian architecture
# with Debian's cross compilers and runs the suite under qemu-user; then
# compares the programs with this machine's on the samples and on generated
# exports (tests/cross/compare_with_native.sh), and on the 32-bit ones on
# files beyond 2 GiB (tests/cross/large_files.sh).
#
#   bash scripts/cross-test.sh ARCH     ARCH: i386 armhf arm64 s390x ppc64el
#
# i386 on an amd64 machine runs on the processor itself (x87 and all),
# through the loader of the cross compiler's C library: qemu-user 7.2 of
# Debian 12 hangs or crashes the child of every fork of a dynamically
# linked i386 program, and the suite forks for every end-to-end test.
#
# What it needs it installs with apt (scripts/ensure-deps.sh): the cross
# compiler, qemu-user-static, googletest's sources (built here for ARCH).
# The build goes to build-ARCH (or $BUILD_DIR), warnings as errors; the
# package tests count as skipped there (they build packages for their own
# architecture).  The whole output is kept in the build folder (build.log,
# test.log, compare.log); on failure the end of the failing step's log is
# shown.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:?usage: scripts/cross-test.sh ARCH (i386, armhf, arm64, s390x, ppc64el)}
case $arch in
  i386) triplet=i686-linux-gnu qemu=qemu-i386-static ;;
  armhf) triplet=arm-linux-gnueabihf qemu=qemu-arm-static ;;
  arm64) triplet=aarch64-linux-gnu qemu=qemu-aarch64-static ;;
  s390x) triplet=s390x-linux-gnu qemu=qemu-s390x-static ;;
  ppc64el) triplet=powerpc64le-linux-gnu qemu=qemu-ppc64le-static ;;
  *) echo "cross-test.sh: unknown architecture '$arch' (i386, armhf, arm64, s390x, ppc64el)" >&2
     exit 2 ;;
esac
root=/usr/$triplet
if [ "$arch" = i386 ] && [ "$(uname -m)" = x86_64 ]; then
  runner="$root/lib/ld-linux.so.2;--library-path;$root/lib"
  WITH_CROSS=$triplet bash scripts/ensure-deps.sh
else
  WITH_CROSS=$triplet WITH_QEMU=1 bash scripts/ensure-deps.sh
  runner="$(command -v "$qemu");-L;$root"
fi
dir=${BUILD_DIR:-build-$arch}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
jobs=$(nproc)

# step LOG COMMAND...: runs one step into its log; on failure shows the end.
step() {
  local log=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "cross-test.sh $arch: failed (whole log: $log)" >&2
    exit 1
  fi
}
toolchain=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/cross_toolchain.cmake"
           -DLADLE_CROSS_TRIPLET="$triplet" -DLADLE_CROSS_RUNNER="$runner"
           -DLADLE_CROSS_PREFIX="$dir/googletest-root")
: >"$dir/build.log"
# The test framework, once per build folder.
if [ ! -f "$dir/googletest-root/usr/include/gtest/gtest.h" ]; then
  step "$dir/build.log" cmake -S /usr/src/googletest -B "$dir/googletest" "${toolchain[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX=/usr
  step "$dir/build.log" cmake --build "$dir/googletest" -j"$jobs"
  step "$dir/build.log" env DESTDIR="$dir/googletest-root" cmake --install "$dir/googletest"
fi
step "$dir/build.log" cmake -S . -B "$dir" "${toolchain[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DWERROR=ON -DBUILD_TESTING=ON
step "$dir/build.log" cmake --build "$dir" -j"$jobs"
echo "build for $arch: done (log: $dir/build.log)"

# Under qemu-user two things of the emulator's own are kept out of the
# tests' way.  A big-endian guest cannot read this machine's locale files,
# so the tests' C.UTF-8 is made for it (localedef --big-endian) and found
# through LOCPATH.  And qemu writes a line of its own on the terminal when a
# program ends by a signal that dumps core ("qemu: uncaught target signal 3
# (Quit) - core dumped"), whatever the core size limit: the one test that
# reads the screen after SIGQUIT is left out.
skipped=()
if [[ $runner == *qemu* ]]; then
  case $arch in
    s390x)
      rm -rf "$dir/locale" && mkdir -p "$dir/locale"
      step "$dir/build.log" localedef --big-endian -i C -f UTF-8 "$dir/locale/C.utf8"
      export LOCPATH=$dir/locale ;;
  esac
  skipped=(-E 'SievoEndingSignal\..*/SIGQUIT$')
  echo "left out under qemu-user: Signals/SievoEndingSignal.*/SIGQUIT (qemu's own line on the screen)"
fi
status=0
ctest --test-dir "$dir" --output-on-failure -j"$jobs" "${skipped[@]}" >"$dir/test.log" 2>&1 ||
  status=$?
if [ "$status" -ne 0 ]; then
  grep -E '^ *[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess|Exception|Not Run)' "$dir/test.log" >&2 || true
  echo "tests for $arch: failed (whole log: $dir/test.log)" >&2
fi
grep -E '^[0-9]+% tests passed' "$dir/test.log" || true

# This machine's programs, the reference for the comparison.
native=$dir/native
: >"$dir/compare.log"
step "$dir/compare.log" cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON \
  -DBUILD_TESTING=OFF
step "$dir/compare.log" cmake --build "$native" --target skimo sievo -j"$jobs"
if bash tests/cross/compare_with_native.sh "$native" "$dir" "${runner//;/ }" \
     >>"$dir/compare.log" 2>&1; then
  tail -n 1 "$dir/compare.log"
else
  tail -n 20 "$dir/compare.log" >&2
  echo "comparison with this machine's programs: failed (whole log: $dir/compare.log)" >&2
  status=1
fi
# The 32-bit architectures: files beyond 2 GiB.
case $arch in
  i386 | armhf)
    if bash tests/cross/large_files.sh "$native" "$dir" "${runner//;/ }" >>"$dir/compare.log" 2>&1
    then
      tail -n 1 "$dir/compare.log"
    else
      tail -n 20 "$dir/compare.log" >&2
      echo "large files: failed (whole log: $dir/compare.log)" >&2
      status=1
    fi ;;
esac
exit "$status"
