#!/usr/bin/env bash
# accounts_for_real.sh KELVARD_SERVER MAIL_SINK KEYRING_TEST KELVARD CLOSE_WINDOW SHOTS
# Accounts for real, over HTTP: a server of our own on free ports, which mails through a sink of our own on the
# loopback address. An account is made, logs in, forgets its password and sets a new one through the mailed link;
# the old password no longer works and the new one does, and no password is in the server's files or log. Then the
# remembered password goes through the desktop's keyring, in a session bus of its own, and in that session the game
# itself, in a real window, registers, logs in with the remembered password, and recovers a forgotten one
# (accounts_in_the_game.sh).
set -euo pipefail
server=$1 mail_sink=$2 keyring_test=$3 game=$4 close_window=$5 shots=$6
source "$(dirname "$0")/processes.sh"

mkdir "$work/mail"
"$mail_sink" "$work/mail" 280 >"$work/sink.log" 2>&1 &
pids+=($!)
within 10 grep -q "^port " "$work/sink.log" || fail "the mail sink did not start"
mail_port=$(sed -n 's/^port //p' "$work/sink.log")

# The links in mails name the server's address, which is known once it runs: they are followed on the port it says.
"$server" --room-port 0 --web-port 0 --database "$work/accounts.db" --mail-server "smtp://127.0.0.1:$mail_port" \
  --mail-from kelvard@localhost --public-url http://kelvard.invalid >"$work/server.log" 2>&1 &
pids+=($!)
within 10 grep -q "Serving rooms on" "$work/server.log" || fail "the server did not start"
web=$(sed -nE 's/.*and the web on ([^ ]+).*/\1/p' "$work/server.log")
room_port=$(sed -nE 's/.*Serving rooms on [^:]+:([0-9]+).*/\1/p' "$work/server.log")
[[ $web == http* ]] || fail "the server's web address is not in its log"
scripts=$web/database/allgames

# post SCRIPT FIELD=VALUE...: the reply's text.
post() {
  local script=$1 fields=()
  shift
  for field; do fields+=(--data-urlencode "$field"); done
  curl --silent --show-error --max-time 10 --cookie-jar "$work/cookies" --cookie "$work/cookies" "${fields[@]}" \
    "$scripts/$script"
}
expect_reply() {
  local wanted=$1 reply
  shift
  reply=$(post "$@") || fail "$1 could not be reached"
  [[ $reply == *"$wanted"* ]] || fail "$1 answered '$reply' where '$wanted' was wanted"
}

email=kim@example.org first=first-secret-1 second=second-secret-2
expect_reply Success Register.php "email=$email" "password=$first" username=kim
expect_reply "Username is valid;Password is valid;" Login.php "email=$email" "password=$first"
expect_reply "Incorrect credentials" Login.php "email=$email" password=wrong-one

expect_reply "a mail is on its way" Recover.php "email=$email"
within 20 test -s "$work/mail/1.eml" || fail "no recovery mail reached the sink"
grep -q "^To: <$email>" "$work/mail/1.eml" || fail "the recovery mail is not addressed to the account"
link=$(grep -o 'http://kelvard.invalid/[^[:space:]]*' "$work/mail/1.eml" | head -1)
[[ $link == *ResetPassword.php?token=* ]] || fail "the recovery mail holds no link: $(cat "$work/mail/1.eml")"
token=${link##*token=}

page=$(curl --silent --max-time 10 "$scripts/ResetPassword.php?token=$token")
[[ $page == *'name="password"'* ]] || fail "the mailed link does not open the password form"
expect_reply "Username is valid;Password is valid;" Login.php "email=$email" "password=$first"
page=$(post ResetPassword.php "token=$token" "password=$second")
[[ $page == *"Your password is set"* ]] || fail "the new password was not set: $page"
expect_reply "Incorrect credentials" Login.php "email=$email" "password=$first"
expect_reply "Username is valid;Password is valid;" Login.php "email=$email" "password=$second"
page=$(post ResetPassword.php "token=$token" password=third-secret-3)
[[ $page != *"Your password is set"* ]] || fail "the mailed link worked a second time"

echo "Accounts held for real: registered, logged in and recovered through the mail sink."

# The keyring: the desktop's secret service in a session bus of our own. Unlocking with a word makes its login
# keyring, the default one, as a desktop session would; the word guards only this throwaway keyring.
command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null ||
  fail "dbus-run-session and gnome-keyring-daemon are needed: install the packages in packages.txt"
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- bash -c '
  printf throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  "$1" --gtest_brief=1
' keyring "$keyring_test" >"$work/keyring.log" 2>&1 || fail "the remembered password did not go through the keyring"
grep -q "PASSED" "$work/keyring.log" || fail "the keyring test ran no test"
echo "The remembered password went through the desktop's keyring."

# The game finds this server through settings of its own, laid over the shipped ones.
use_local_server "$room_port" "$web"
in_game_first=lin-first-secret-4 in_game_second=lin-second-secret-5
WORK=$work WEB=$web SECRETS="$in_game_first $in_game_second" dbus-run-session -- bash -c '
  printf throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  "$@"
' in_game "$(dirname "$0")/accounts_in_the_game.sh" "$game" "$close_window" "$shots" >"$work/in_game.log" 2>&1 ||
  fail "the game's own accounts did not hold: $(cat "$work/in_game.log")"
cat "$work/in_game.log"

for secret in "$first" "$second" "$in_game_first" "$in_game_second"; do
  ! grep -rqa -- "$secret" "$work"/accounts.db* "$work/server.log" || fail "a password is in the server's files or log"
done
