# Sourced by the bench scripts: the tools they need, the folder for
# hyperfine's JSON, a scratch folder that is removed at the end, and the
# processor for the pinned runs.
#
#   RESULTS  folder for the JSON and the summaries (default bench/results/latest,
#            which git ignores)
#   PIN_CPU  processor for the runs pinned with taskset (default the last one)
#   TMPDIR   where the generated inputs and the outputs go (default /tmp)
set -euo pipefail
bench=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$bench")
if ! command -v hyperfine >/dev/null 2>&1 || [[ ! -x /usr/bin/time ]]; then
  WITH_BENCH=1 bash "$root/scripts/ensure-deps.sh"
fi
results=${RESULTS:-$bench/results/latest}
mkdir -p "$results"
results=$(cd "$results" && pwd)
pin_cpu=${PIN_CPU:-$(($(nproc) - 1))}
cat_bin=$(command -v cat)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

program() {  # path: the absolute path of an executable, or a message and exit 2
  if [[ ! -x "$1" || -d "$1" ]]; then
    echo "not an executable: $1" >&2
    exit 2
  fi
  realpath "$1"
}

pair() {  # json label name_a cmd_a name_b cmd_b [hyperfine_pair.py options...]
  local json=$1 label=$2
  shift 2
  python3 "$bench/hyperfine_pair.py" --json "$results/$json.json" --output "$work/stdout" \
    --label "$label" "${@:5}" "$1" "$2" "$3" "$4"
  python3 "$bench/hyperfine_pair.py" --json "$results/$json-pinned.json" --output "$work/stdout" \
    --label "$label, pinned to processor $pin_cpu" --pin "$pin_cpu" "${@:5}" "$1" "$2" "$3" "$4"
}
