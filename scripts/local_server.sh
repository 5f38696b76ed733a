# Sourced by ./play, from the top of the project.

server_answers() { curl --silent --fail --noproxy '*' --max-time 1 http://127.0.0.1:27461/status >/dev/null; }

# Starts a server on this machine unless one answers. Every running ./play holds a shared lock (on descriptor 9, which
# the game inherits), and a server that was started here stops when the last of them has ended.
start_local_server() {
  local folder=${XDG_DATA_HOME:-$HOME/.local/share}/kelvard-server
  mkdir -p "$folder"
  exec 9>"$folder/players.lock"
  flock --shared 9
  server_answers && return 0

  setsid bash -c 'build/kelvard-server & flock "$0" kill $!' "$folder/players.lock" \
    </dev/null >>"$folder/server.log" 2>&1 9>&- &
  for _ in {1..50}; do
    server_answers && return 0
    sleep 0.1
  done
  echo "No local server could be started, so online play needs another; see $folder/server.log" >&2
}
