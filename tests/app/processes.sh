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

# Settings of a game's own, laid over the shipped ones, that send every region and the account service to a server
# on loopback: `use_local_server ROOM_PORT WEB_URL`. The game finds them through KELVARD_CONTENT.
use_local_server() {
  mkdir -p "$work/settings"
  cat >"$work/settings/settings.yaml" <<SETTINGS
network:
  regions: {us: "127.0.0.1:$1", eu: "127.0.0.1:$1", asia: "127.0.0.1:$1",
            ru: "127.0.0.1:$1", au: "127.0.0.1:$1", jp: "127.0.0.1:$1"}
accounts:
  AccountServiceUrl: "$2"
  NameServer: "$2/ranking/"
SETTINGS
  export KELVARD_CONTENT=$work/settings
}
