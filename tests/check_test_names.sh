#!/usr/bin/env bash
# Every parameterised test is named after its case by its suite's name
# generator ("Signals/SievoEndingSignal.Ends/SIGTERM"), not numbered ("/0")
# and not followed by a dump of its parameter's bytes.
#
#   bash tests/check_test_names.sh CTEST BUILD_DIR
set -euo pipefail
names=$("$1" --test-dir "$2" -N | sed -n 's/^ *Test *#[0-9]*: //p')
bad=$(grep -E '/[0-9]+$|/[0-9]+\.|GetParam|[0-9A-F]{2}-[0-9A-F]{2} ' <<<"$names" || true)
if [ -n "$bad" ]; then
  echo "tests not named after their case (give INSTANTIATE_TEST_SUITE_P a name generator):" >&2
  echo "$bad" >&2
  exit 1
fi
echo "$(wc -l <<<"$names") tests, each named after its case"
