#!/usr/bin/env bash
# Installs the Debian packages a job needs, only those missing, with apt-get.
#
#   bash scripts/ensure-deps.sh build   building the programs: the compiler,
#                                       CMake and make (scripts/sample.sh)
#   bash scripts/ensure-deps.sh         building and testing: also googletest,
#                                       groff, and the package and release tools
#                                       (git, dpkg-dev, debhelper, file, binutils,
#                                       lintian) (scripts/test.sh, build.sh ...)
#   WITH_FUZZ=1 adds clang and its fuzzer runtime, WITH_BENCH=1 the bench tools.
#   WITH_CROSS=TRIPLET adds the cross compiler of that GNU triplet
#   (i686-linux-gnu), googletest's sources and python3, and with
#   WITH_QEMU=1 qemu-user-static (scripts/cross-test.sh).
#
# It prints one line naming what it installs and keeps apt's own output in a
# log, shown only when apt fails.  Installing needs root: run as another user
# it names the missing packages and the command that installs them, and stops
# (exit code 1) without calling apt.
set -euo pipefail
job=${1:-test}
missing=()
need() {  # package: one the job needs and this machine lacks
  missing+=("$1")
}
command -v cmake >/dev/null 2>&1 || need cmake
command -v make >/dev/null 2>&1 || need make
command -v g++ >/dev/null 2>&1 || need g++
if [ "$job" != build ]; then
  [ -f /usr/include/gtest/gtest.h ] || need libgtest-dev
  # The manual-page test renders the pages; the package tests make the
  # release tarball (git), the standalone .deb (cpack needs file and
  # dpkg-shlibdeps), the Debian source package (debhelper), look into the
  # binaries with readelf and check the packages with lintian.
  command -v groff >/dev/null 2>&1 || need groff-base
  command -v git >/dev/null 2>&1 || need git
  command -v dpkg-deb >/dev/null 2>&1 || need dpkg
  command -v dpkg-buildpackage >/dev/null 2>&1 || need dpkg-dev
  command -v dh >/dev/null 2>&1 || need debhelper
  command -v file >/dev/null 2>&1 || need file
  command -v readelf >/dev/null 2>&1 || need binutils
  command -v lintian >/dev/null 2>&1 || need lintian
fi
if [ "${WITH_FUZZ:-0}" = 1 ]; then
  command -v clang++ >/dev/null 2>&1 || need clang
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
    need libclang-rt-14-dev
fi
# The bench scripts: hyperfine times the runs, GNU time gives peak memory,
# valgrind counts instructions.
if [ "${WITH_BENCH:-0}" = 1 ]; then
  command -v hyperfine >/dev/null 2>&1 || need hyperfine
  [ -x /usr/bin/time ] || need time
  command -v valgrind >/dev/null 2>&1 || need valgrind
fi
# A cross build: Debian's cross compiler (with the architecture's C library),
# the static emulator (LD_PRELOAD is not its own; binfmt_misc is not
# needed), the test framework's sources to build for the architecture, and
# python3 for the generated exports its programs are compared on.
if [ -n "${WITH_CROSS:-}" ]; then
  command -v "$WITH_CROSS-g++" >/dev/null 2>&1 || need "g++-$WITH_CROSS"
  qemu=${WITH_CROSS%%-*}
  case $qemu in i686) qemu=i386 ;; arm) qemu=arm ;; powerpc64le) qemu=ppc64le ;; esac
  if [ "${WITH_QEMU:-0}" = 1 ]; then
    command -v "qemu-$qemu-static" >/dev/null 2>&1 || need qemu-user-static
    # The sources of C.UTF-8, made for a big-endian guest.
    [ -f /usr/share/i18n/charmaps/UTF-8.gz ] || need locales
  fi
  [ -f /usr/src/googletest/CMakeLists.txt ] || need googletest
  command -v python3 >/dev/null 2>&1 || need python3
fi
[ ${#missing[@]} -gt 0 ] || exit 0

if [ "$(id -u)" != 0 ]; then
  echo "missing: ${missing[*]}" >&2
  echo "Installing them needs root: run 'sudo apt-get install ${missing[*]}'" \
       "(or this script as root), then run it again." >&2
  exit 1
fi
echo "installing: ${missing[*]}"
log=$(mktemp)
export DEBIAN_FRONTEND=noninteractive
if ! { apt-get update -qq && apt-get install -y -qq "${missing[@]}"; } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "apt-get could not install: ${missing[*]} (the whole output: $log)" >&2
  exit 1
fi
rm -f "$log"
