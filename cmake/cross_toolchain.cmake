# A build for another Debian architecture with Debian's cross compilers
# (scripts/cross-test.sh sets the three values):
#
#   LADLE_CROSS_TRIPLET   the GNU triplet of the compilers (s390x-linux-gnu)
#   LADLE_CROSS_RUNNER    how this machine runs the architecture's programs,
#                         a list: qemu-user with the root of the
#                         architecture's C library
#                         (/usr/bin/qemu-s390x-static;-L;/usr/s390x-linux-gnu),
#                         or, for i386 on amd64, the architecture's own
#                         loader with its library folder
#   LADLE_CROSS_PREFIX    more places to find libraries built for it (the
#                         test framework), besides the compilers' own root
#
# ctest and the tests' discovery run the programs through the runner (CMake's
# cross-compiling emulator); the end-to-end tests through stand-ins
# (tests/support/emulated_program.cpp).
set(CMAKE_SYSTEM_NAME Linux)
set(triplet ${LADLE_CROSS_TRIPLET})
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${triplet}")
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${LADLE_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LADLE_CROSS_RUNNER})
# try_compile projects see the same values.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LADLE_CROSS_TRIPLET LADLE_CROSS_RUNNER
     LADLE_CROSS_PREFIX)
