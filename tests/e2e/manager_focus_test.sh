#!/usr/bin/env bash
# Where a window manager handles _NET_ACTIVE_WINDOW, bringing another instance's dialog
# forward asks the manager and leaves the focus to it: a manager that refuses the request
# (against focus stealing) keeps the focus where it was.
source "$(dirname "$0")/lib.sh"
start_x 800x600
start_bg wm "$BUILD_DIR/net_wm_stub"
wait_until 5 grep -q '^ready$' "$E2E_WORK/wm.out" || fail "the manager stub did not start"

title_window other "Quorvels Configure" 300x200+50+50
dialog=$WINDOW_ID
title_window cover "Something Else" 400x300+20+20
cover=$WINDOW_ID

for switch in /c /s; do
  xdotool windowfocus "$cover"
  [[ $(xdotool getwindowfocus) == "$cover" ]] || fail "could not focus the covering window"
  : >"$E2E_WORK/wm.out"
  start_bg run "$QUORVELS" "$switch"
  wait_exit "$BG_PID" 5 || fail "$switch kept running while a dialog is open"
  ((EXIT_STATUS == 0)) || fail "$switch exit status $EXIT_STATUS"
  expect_quiet run
  wait_until 5 grep -qx "active $dialog" "$E2E_WORK/wm.out" ||
    fail "$switch did not ask the manager to activate the dialog: $(cat "$E2E_WORK/wm.out")"
  [[ $(xdotool getwindowfocus) == "$cover" ]] ||
    fail "$switch focused the dialog past the manager"
  note "$switch asks the manager and leaves the focus to it"
done
