# Sourced by the tests that start programs of their own: a scratch folder in $work, the started processes in $pids,
# both cleared away when the script ends, and `fail`, which shows the tail of every log in $work.
work=$(mktemp -d)
pids=()

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.log; do echo "--- $(basename "$log"):" >&2 && tail -40 "$log" >&2; done
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/polling.sh"
