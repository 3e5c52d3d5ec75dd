#!/usr/bin/env bash
# The long fuzz run: every libFuzzer target for ten minutes (40 minutes in
# all), or as long as FUZZ_SECONDS says; otherwise the same as
# scripts/fuzz-smoke.sh, whose notes on findings and corpora hold here too.
#
#   bash scripts/fuzz-long.sh                        # every target, 10 min each
#   bash scripts/fuzz-long.sh mcb_conversion_fuzz    # only the targets named
#   FUZZ_SECONDS=3600 bash scripts/fuzz-long.sh      # an hour each
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-600} exec bash scripts/fuzz-smoke.sh "$@"
