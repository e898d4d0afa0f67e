#!/usr/bin/env bash
# Pointer moves that reach the saver back to back, 0 ms apart, count one by one: three leave it
# running, four end it, whether they come from one flush of warps or from one xdotool command.
source "$(dirname "$0")/lib.sh"
POINTER_BURST=$BUILD_DIR/pointer_burst
start_x 1024x768

# burst N HOW: N moves to fresh places (away from the pointer's start at the centre).
burst() {
  local n=$1 how=$2 i
  local places=() words=()
  for ((i = 1; i <= n; i++)); do
    places+=("$((i * 97)),$((i * 71))")
    words+=(mousemove "$((i * 97))" "$((i * 71))")
  done
  case $how in
    warps) "$POINTER_BURST" "${places[@]}" ;;
    xdotool) xdotool "${words[@]}" ;;
  esac
}

for how in warps xdotool; do
  start_bg "three_$how" "$QUORVELS" /s
  saver=$BG_PID
  wait_ready "quorvels Screen Saver"
  burst 3 "$how"
  # A second in which the moves would end it, were they four.
  sleep 1
  running "$saver" || fail "three moves at once ($how) ended the saver"
  xdotool key x
  wait_exit "$saver" 5 || fail "the saver did not end on a key"
  expect_quiet "three_$how"
  note "three moves at once ($how) leave the saver running"

  start_bg "four_$how" "$QUORVELS" /s
  saver=$BG_PID
  wait_ready "quorvels Screen Saver"
  burst 4 "$how"
  wait_exit "$saver" 5 || fail "four moves at once ($how) left the saver running"
  ((EXIT_STATUS == 0)) || fail "exit status $EXIT_STATUS after four moves ($how)"
  expect_quiet "four_$how"
  note "four moves at once ($how) end the saver"
done
