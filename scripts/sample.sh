#!/usr/bin/env bash
# Builds the two converters (only them, quietly; compiler errors still show)
# and runs each on its bundled sample: skimo on samples/recipes.cc, sievo's
# scripted mode on samples/recipes.mcb.  Shows what each writes.  It installs
# only what building needs (the compiler, CMake, make; as root, or it says
# how), never the test tools.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-deps.sh build
dir=${BUILD_DIR:-build}
# A new build folder is configured without the tests (they need googletest);
# one that scripts/test.sh configured keeps them.
testing=()
[ -f "$dir/CMakeCache.txt" ] || testing=(-DBUILD_TESTING=OFF)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON "${testing[@]}" >/dev/null
cmake --build "$dir" --target skimo sievo -j"$(nproc)" >/dev/null

echo "==== skimo samples/recipes.cc $dir/recipes.lw"
"$dir/skimo/skimo" -q samples/recipes.cc "$dir/recipes.lw"
echo "---- $dir/recipes.lw ----"
cat "$dir/recipes.lw"
echo
echo "==== sievo samples/recipes.mcb -   (the import file on standard output)"
"$dir/sievo/sievo" samples/recipes.mcb -
echo
echo "On the screen, in a terminal of at least 80x24 (any key, then Enter at both prompts; Esc quits):"
echo "  mkdir -p /tmp/sievo-try && cp samples/recipes.mcb /tmp/sievo-try/WORKFILE.TXT"
echo "  (cd /tmp/sievo-try && \"$PWD/$dir/sievo/sievo\")"
