#!/usr/bin/env bash
# accounts_in_the_game.sh KELVARD CLOSE_WINDOW SHOTS
# Run by accounts_for_real.sh inside a session bus whose keyring is unlocked, with WORK (its scratch folder, holding
# mail/ and the settings that point the game at its server), WEB (the server's web address) and SECRETS (the
# passwords used, blank-separated) in the environment.
#
# The game itself, in a real window on a virtual X display, driven by a real mouse and keyboard: a player makes an
# account and is logged in; the next launch logs in with the password that the desktop's keyring remembered; a second
# device asks for a new password, whose mail arrives, and logs in with the password set through the mailed link.
# No password is in the game's files or logs. The places are those of the shipped LOGIN and lobby at 1280x720, in
# pixels from the window's top left; a change of layout there means new places here.
set -euo pipefail
game=$1 close_window=$2 shots=$3
source "$(dirname "$0")/polling.sh"
rm -rf "$shots" && mkdir -p "$shots"
game_pid= xvfb=

cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  return 0
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [[ -n ${window:-} ]] && import -window "$window" "$shots/failed.png" 2>/dev/null
  for log in "$WORK"/game-*.log; do [[ -f $log ]] && echo "--- $(basename "$log"):" >&2 && tail -30 "$log" >&2; done
  exit 1
}

# No key repeats: on a busy machine a key can seem held long enough to repeat.
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -ardelay 60000 -arinterval 60000 3>"$WORK/display" 2>"$WORK/xvfb.err" &
xvfb=$!
within 10 test -s "$WORK/display" || fail "Xvfb did not start"
export DISPLAY=:$(cat "$WORK/display") KELVARD_CONTENT=$WORK/settings
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# launch DEVICE: the game with a data folder of the device's own, in a window of 1280x720, and a log of each launch.
launches=0
launch() {
  device=$1 log=$WORK/game-$((++launches))-$1.log
  mkdir -p "$WORK/$device"
  HOME=$WORK/$device XDG_DATA_HOME=$WORK/$device/.local/share "$game" 2>"$log" &
  game_pid=$!
  within 20 logged "Scene LOGIN" || fail "$device's game did not reach LOGIN"
  within 10 bash -c "xdotool search --name '^Kelvard$' >/dev/null" || fail "$device's game opened no window"
  window=$(xdotool search --name '^Kelvard$' | head -1)
  xdotool windowsize --sync "$window" 1280 720
  sleep 1.5
}
logged() { grep -q -- "$1" "$log"; }
click() { xdotool mousemove --window "$window" "$1" "$2" && sleep 0.2 && xdotool click --window "$window" 1 && sleep "${3:-0.6}"; }
# type_into X Y TEXT: a click gives the field the focus, and the keyboard types.
# The field takes the focus a frame or two after the click, later on a busy machine, and the keys before it are
# lost: a blank typed and taken back goes first, so that a lost key is one of those.
type_into() {
  click "$1" "$2" 1.5
  xdotool key --delay 150 space BackSpace && sleep 0.5
  xdotool type --delay 120 "$3" && sleep 0.5
}
# retype_into X Y TEXT: the same over what the field holds, as the password that the keyring filled in.
retype_into() { click "$1" "$2" 1.2 && xdotool key --delay 40 --repeat 60 BackSpace && type_into "$@"; }
shot() { import -window "$window" "$shots/$1.png"; }
quit() {
  "$close_window" "$window"
  within 10 bash -c "! kill -0 $game_pid 2>/dev/null" || fail "$device's game did not end when its window was closed"
  wait "$game_pid" || fail "$device's game ended with status $?"
  game_pid=
}

read -r first second <<<"$SECRETS"
email=lin@example.org

launch desk
click 790 571 # New account
type_into 640 360 "$email"
type_into 640 440 "$first"
type_into 640 520 "$first"
shot register
click 547 600 # Create account
within 20 logged "Register: Success" || fail "the game's registration did not reach the server"
within 20 logged "Logged in as lin" || fail "the new account was not logged in"
sleep 1
shot registered
quit

# The next launch: a guest in the lobby is offered the remembered account, and its password comes from the keyring.
launch desk
click 640 331 # Play as guest
click 490 435 2 # Europe
within 15 logged "Scene Main" || fail "the guest did not reach the lobby"
sleep 1
shot remembered
click 1114 638 # Log in as lin
within 20 logged "Logged in as lin" || fail "the password remembered in the keyring did not log in"
shot remembered_logged_in
quit

# A second device forgets the password: the mail comes, the link sets a new one, and the game logs in with it.
launch phone
click 490 571 # Log in
click 790 646 # New password
type_into 640 506 "$email"
click 547 586 2 # Send mail
shot recover
within 20 bash -c "ls '$WORK'/mail/*.eml 2>/dev/null | xargs -r grep -l '^To: <$email>' | grep -q ." ||
  fail "no recovery mail for $email reached the sink"
mail=$(ls "$WORK"/mail/*.eml | xargs grep -l "^To: <$email>" | tail -1)
token=$(grep -o 'ResetPassword.php?token=[^[:space:]]*' "$mail" | head -1)
token=${token##*token=}
page=$(curl --silent --max-time 10 --data-urlencode "token=$token" --data-urlencode "password=$second" \
  "$WEB/database/allgames/ResetPassword.php")
[[ $page == *"Your password is set"* ]] || fail "the mailed link did not set the new password: $page"
click 847 551 # Log in, higher now that the status line is short
type_into 640 406 "$email"
# This desktop's keyring already gave the field the first password.
retype_into 640 486 "$second"
shot login_filled
click 557 566 # Log in
within 20 logged "Logged in as lin" || fail "the password set through the mailed link did not log in"
sleep 1
shot recovered_logged_in
quit

for secret in $SECRETS; do
  ! grep -rqa -- "$secret" "$WORK/desk" "$WORK/phone" "$WORK"/game-*.log || fail "a password is in the game's files or logs"
done
echo "The game registered, logged in through the keyring, and recovered its password; its pictures are in $shots."
