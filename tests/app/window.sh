#!/usr/bin/env bash
# window.sh KELVARD CLOSE_WINDOW WINDOW_TYPING_TEST SHOTS
# Plays the game in a real window on a virtual X display, with a real mouse: the splash gives way to "LOGIN", clicks
# reach its buttons, the interface follows a resize, its Quit button and closing the window both end the game in
# order with the preferences written, and the next launch opens at the size that the player left. Then a real
# keyboard types into a text field of a game window, which also goes full screen and opens a web address. Pictures
# of the windows are left in SHOTS.
set -euo pipefail
game=$1 close_window=$2 typing_test=$3 shots=$4
work=$(mktemp -d)
rm -rf "$shots" && mkdir -p "$shots"

cleanup() {
  if [[ -n ${game_pid:-} ]]; then kill "$game_pid" 2>/dev/null || true; fi
  if [[ -n ${xvfb:-} ]]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f $work/log ]] && { echo "--- the game's log:" >&2; cat "$work/log" >&2; }
  exit 1
}

source "$(dirname "$0")/polling.sh"

# A display of its own, numbered by the server, so that tests can run side by side.
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
within 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")
export HOME=$work/home
unset XDG_DATA_HOME DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY SDL_VIDEODRIVER
preferences=$HOME/.local/share/kelvard/preferences.json
# Under the sanitizers, the desktop's libraries (its message bus, the graphics driver that SDL unloads at exit) leave
# allocations that the leak checker cannot name. The game's own code is checked for leaks by the other tests.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

launch() {
  "$game" 2>"$work/log" &
  game_pid=$!
}
logged() { grep -q "$1" "$work/log"; }
window_of_game() { window=$(xdotool search --name '^Kelvard$' 2>/dev/null | head -1) && [[ -n $window ]]; }
shot() { import -window "$window" "$shots/$1.png"; }
# The number of pixels that differ between two pictures.
difference() { compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>&1 || true; }
changed() { (($(difference "$1" "$2") > $3)) || fail "$2.png hardly differs from $1.png: $(difference "$1" "$2") pixels"; }
at() { xdotool mousemove --window "$window" "$1" "$2" && sleep 0.2; }
# Closes the window as a player does, and gives the game's exit status.
close() {
  "$close_window" "$window"
  within 10 bash -c "! kill -0 $game_pid 2>/dev/null" || fail "the game did not end when its window was closed"
  wait "$game_pid" && status=0 || status=$?
  game_pid=
  return "$status"
}

launch
within 10 logged "Scene Splash" || fail "the splash did not load"
within 10 window_of_game || fail "no window named Kelvard"
sleep 0.5
shot splash
within 10 logged "Scene LOGIN" || fail "the splash did not give way to LOGIN"
sleep 1
shot login

# The places are those of the shipped LOGIN at 1280x720, and then at 1024x768, in pixels from the window's top left.
# On a busy machine LOGIN can take its first click before it answers to it, so a click that changed nothing is made
# again once the picture has had time to change.
guest_shown() { shot guest && (($(difference login guest) > 2000)); }
for _ in 1 2 3; do
  at 640 331 && xdotool click 1
  within 3 guest_shown && break
done
changed login guest 2000
at 490 591 && xdotool click 1 && sleep 0.8
shot back
changed guest back 2000

xdotool windowsize --sync "$window" 1024 768 && sleep 1
shot resized
[[ $(identify -format %wx%h "$shots/resized.png") == 1024x768 ]] || fail "the window is not 1024x768 after the resize"
# On a busy machine the first frames at the new size can come late, so a click that found nothing is made again.
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
for _ in 1 2 3; do
  at 632 616 && xdotool click 1
  within 5 game_ended && break
done
game_ended || fail "the Quit button did not end the game"
wait "$game_pid" || fail "the game ended with status $? when Quit was clicked"
game_pid=
logged "\[error\]" && fail "the game logged an error"
grep -q '"WindowWidth": 1024' "$preferences" && grep -q '"WindowHeight": 768' "$preferences" ||
  fail "the preferences do not keep the window's size: $(cat "$preferences" 2>&1)"
grep -q '"GuestName"' "$preferences" || fail "the preferences do not keep the guest: $(cat "$preferences" 2>&1)"

launch
within 10 logged "Scene Splash" && within 10 window_of_game || fail "the game did not start again"
within 10 logged "Scene LOGIN" || fail "the second run did not reach LOGIN"
sleep 1
shot again
[[ $(identify -format %wx%h "$shots/again.png") == 1024x768 ]] ||
  fail "the game did not open at the size that the player left: $(identify -format %wx%h "$shots/again.png")"
close || fail "the game ended with status $? when its window was closed"
logged "\[error\]" && fail "the game logged an error"

# A click gives a text field the focus and the keyboard types into it; a locked mouse looks and scrolls. Web
# addresses go to this stand-in for the desktop's opener.
mkdir "$work/bin"
printf '#!/bin/sh\nfor argument; do printf "%%s\\n" "$argument"; done >>"%s"\n' "$work/opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
PATH=$work/bin:$PATH "$typing_test" >"$work/log" 2>&1 &
game_pid=$!
within 20 logged "^ready" || fail "the typing test did not open its window"
window=$(xdotool search --name '^Kelvard typing$' | head -1)
at 640 360 && xdotool click 1 && sleep 0.3
xdotool type --delay 80 Ann && sleep 0.5
shot typing
within 20 logged "^locked" || fail "the keyboard did not type into the field"
for _ in 1 2 3 4 5; do xdotool mousemove_relative -- 30 0 click 4 && sleep 0.1; done
wait "$game_pid" || fail "the window did not take the desktop's input"
game_pid=
[[ $(cat "$work/opened" 2>&1) == "https://example.org/a b?q=1&r=\$(false);'" ]] ||
  fail "the browser was not given just the web address, as one argument: $(cat "$work/opened" 2>&1)"

# Without OpenGL ES 3.0, or without a display, it says what is missing and fails.
MESA_GLES_VERSION_OVERRIDE=2.0 "$game" 2>"$work/log" && fail "the game ran without OpenGL ES 3.0"
logged "OpenGL ES 3.0" || fail "without OpenGL ES 3.0, the game did not say so"
env -u DISPLAY "$game" 2>"$work/log" && fail "the game ran without a display"
logged "needs a display" || fail "without a display, the game did not say so"

echo "The game played in a real window; its pictures are in $shots."
