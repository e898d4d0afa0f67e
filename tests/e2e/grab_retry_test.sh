#!/usr/bin/env bash
# The saver takes the keyboard and the pointer even when another client held them as it came
# up: once that client lets go, the saver's grabs follow, and a key, or four pointer moves,
# end it.
source "$(dirname "$0")/lib.sh"
GRAB_HOLDER=$BUILD_DIR/grab_holder
start_x 800x600
xset r off
# A window with the focus under the saver, where keys go while nobody grabs them.
title_window focused "Focused Window" 800x600+0+0 --color 00FF00
xdotool windowfocus --sync "$WINDOW_ID"

# start_held NAME: the saver, started while the holder grabs; once it is drawing (past its
# map, where it first tried to grab) the holder lets go, and the saver's grabs follow.
start_held() {
  start_bg "holder_$1" "$GRAB_HOLDER" hold
  local holder=$BG_PID
  wait_until 10 grep -qx held "$E2E_WORK/holder_$1.out" ||
    fail "the holder did not grab: $(err_of "holder_$1")"
  "$GRAB_HOLDER" probe >/dev/null || fail "the probe does not see the holder's grabs"
  start_bg "$1" "$QUORVELS" /s
  SAVER=$BG_PID
  wait_until 10 has_window "quorvels Screen Saver" || fail "no saver window"
  sleep 0.5
  shot "$E2E_WORK/a.png"
  changes_within 10 root "$E2E_WORK/a.png" 100 || fail "the picture did not change ($CHANGED pixels)"
  kill "$holder"
  wait "$holder" 2>/dev/null || true
  wait_until 10 "$GRAB_HOLDER" probe || fail "the saver did not take the grabs: $("$GRAB_HOLDER" probe)"
}

start_held saver
note "the saver holds the keyboard and the pointer once the other client let go"
xdotool key x
wait_exit "$SAVER" 10 || fail "saver still running after a key"
((EXIT_STATUS == 0)) || fail "saver exit status after a key: $EXIT_STATUS"
expect_quiet saver
note "a key ends it"

start_held saver2
for x in 100 200 300 400; do xdotool mousemove $x $x; done
wait_exit "$SAVER" 10 || fail "saver still running after four pointer moves"
((EXIT_STATUS == 0)) || fail "saver exit status after the moves: $EXIT_STATUS"
expect_quiet saver2
note "so do four pointer moves, through the pointer grab taken late"
