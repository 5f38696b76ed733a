#!/usr/bin/env bash
# two_windows.sh KELVARD KELVARD_SERVER SHOTS
# Two players for real: a server of our own on free ports, and two game windows on one virtual X display, each with a
# data folder of its own, driven by a real mouse. Both go in as guests and pick Europe; one makes a deathmatch room,
# the other joins it from the room list, and both take the field. Both logs must name the same room. Pictures of both
# windows at each step are left in SHOTS.
#
# The places are those of the shipped menus at 1280x720, in pixels from a window's top left; a change of layout there
# means new places here.
set -euo pipefail
game=$1 server=$2 shots=$3
source "$(dirname "$0")/processes.sh"
rm -rf "$shots" && mkdir -p "$shots"
logged() { grep -q "$2" "$work/$1.log"; }

# The server picks its own ports and says which.
"$server" --room-port 0 --web-port 0 --database "$work/accounts.db" >"$work/server.log" 2>&1 &
pids+=($!)
within 10 logged server "Serving rooms on" || fail "the server did not start"
line=$(grep "Serving rooms on" "$work/server.log")
room_port=$(sed -E 's/.*Serving rooms on [^:]+:([0-9]+).*/\1/' <<<"$line")
web_url=$(sed -E 's/.*and the web on ([^ ]+).*/\1/' <<<"$line")
[[ $room_port =~ ^[0-9]+$ && $web_url == http* ]] || fail "the server's ports are not in its log: $line"

# The games find it through settings of their own, laid over the shipped ones.
use_local_server "$room_port" "$web_url"

Xvfb -displayfd 3 -screen 0 2600x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
within 10 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")
unset XDG_DATA_HOME DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY SDL_VIDEODRIVER
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

declare -A window
# Starts a player's game with a home of its own, and finds its window among those already open.
launch() {
  local name=$1 before
  before=$(xdotool search --name '^Kelvard$' 2>/dev/null | sort || true)
  mkdir -p "$work/$name"
  HOME=$work/$name "$game" 2>"$work/$name.log" &
  pids+=($!)
  within 20 logged "$name" "Scene LOGIN" || fail "$name's game did not reach LOGIN"
  within 10 bash -c "comm -13 <(echo '$before') <(xdotool search --name '^Kelvard$' | sort) | grep -q ." ||
    fail "$name's game opened no window"
  window[$name]=$(comm -13 <(echo "$before") <(xdotool search --name '^Kelvard$' | sort) | head -1)
  xdotool windowsize --sync "${window[$name]}" 1280 720
  xdotool windowmove --sync "${window[$name]}" "$2" 0
  sleep 1
}
click() {
  xdotool mousemove --window "${window[$1]}" "$2" "$3" && sleep 0.2
  xdotool click --window "${window[$1]}" 1 && sleep "${4:-1}"
}
shot() { import -window "${window[$1]}" "$shots/$1-$2.png"; }

launch ann 0
launch bob 1300
shot ann login
click ann 640 331 # Play as guest
click ann 490 435 # Europe
within 10 logged ann "Connected to the room service" || fail "ann did not reach the room service"
sleep 1
shot ann lobby
click ann 141 244 # New room
shot ann new-room
click ann 981 644 3 # Create room, a deathmatch on Empire
within 15 logged ann "Joined room:" || fail "ann's room was not made"
within 15 logged ann "Scene Empire" || fail "ann did not load the map"
sleep 2
click ann 640 534 2 # Play
shot ann field

click bob 640 331 # Play as guest
click bob 490 435 # Europe
within 10 logged bob "Connected to the room service" || fail "bob did not reach the room service"
sleep 2
shot bob rooms
click bob 750 276 3 # the first row of the room list
within 15 logged bob "Joined room:" || fail "bob did not join from the room list"
within 15 logged bob "Scene Empire" || fail "bob did not load the map"
sleep 2
click bob 640 534 2 # Play
shot bob field
sleep 1
shot ann field-with-bob

ann_room=$(grep -o "Joined room: .*" "$work/ann.log" | head -1)
bob_room=$(grep -o "Joined room: .*" "$work/bob.log" | head -1)
[[ -n $ann_room && $ann_room == "$bob_room" ]] || fail "they are not in one room: ann '$ann_room', bob '$bob_room'"
for name in ann bob; do logged "$name" "\[error\]" && fail "$name's game logged an error"; done
echo "Two players met in ${ann_room#Joined room: }; the pictures are in $shots."
