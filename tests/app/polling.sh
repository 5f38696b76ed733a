# Sourced by the window tests.

# within SECONDS COMMAND...: polls the command ten times a second until it succeeds, or fails when time runs out.
within() {
  local seconds=$1
  shift
  for ((tick = 0; tick < seconds * 10; ++tick)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
