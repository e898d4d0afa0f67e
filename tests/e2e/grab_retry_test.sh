#!/usr/bin/env bash
# The saver takes the keyboard and the pointer even when another client held them as it came
# up: once that client lets go, the saver's grabs follow, and a key ends it.
source "$(dirname "$0")/lib.sh"
GRAB_HOLDER=$BUILD_DIR/grab_holder
start_x 800x600
xset r off
# A window with the focus under the saver, where keys go while nobody grabs them.
title_window focused "Focused Window" 800x600+0+0 --color 00FF00
xdotool windowfocus --sync "$WINDOW_ID"

start_bg holder "$GRAB_HOLDER" hold
holder=$BG_PID
wait_until 10 grep -qx held "$E2E_WORK/holder.out" || fail "the holder did not grab: $(err_of holder)"
"$GRAB_HOLDER" probe >/dev/null || fail "the probe does not see the holder's grabs"

start_bg saver "$QUORVELS" /s
saver=$BG_PID
wait_until 10 has_window "quorvels Screen Saver" || fail "no saver window"
# The picture changing shows the saver running past its map, where it first tried to grab.
sleep 0.5
shot "$E2E_WORK/a.png"
changes_within 10 root "$E2E_WORK/a.png" 100 || fail "the picture did not change ($CHANGED pixels)"
note "the saver came up while another client held both grabs"

kill "$holder"
wait "$holder" 2>/dev/null || true
wait_until 10 "$GRAB_HOLDER" probe || fail "the saver did not take the grabs: $("$GRAB_HOLDER" probe)"
note "the saver holds the keyboard and the pointer once the other client let go"

xdotool key x
wait_exit "$saver" 10 || fail "saver still running after a key"
((EXIT_STATUS == 0)) || fail "saver exit status after a key: $EXIT_STATUS"
expect_quiet saver
note "a key ends it"
