#!/usr/bin/env bash
# Builds skimo, converts the bundled sample CC export and shows the import file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
dir=${BUILD_DIR:-build}
"$dir/batch/skimo" samples/recipes.cc "$dir/recipes.lw"
echo "---- $dir/recipes.lw ----"
cat "$dir/recipes.lw"
