#!/usr/bin/env bash
# Under a window manager that frames its clients: another instance's dialog is still found by
# its title inside the frame and activated through the manager; the saver still covers the
# screen above everything, takes the input and ends on a key.
source "$(dirname "$0")/lib.sh"
needs openbox openbox
start_x 1024x768
start_bg wm openbox --config-file /dev/null
wait_until 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
  fail "the window manager did not start"

title_window dialog "Quorvels Configure" 300x200+50+50
dialog=$WINDOW_ID
dialog_pid=$WINDOW_PID
framed() {
  local root parent
  root=$(xwininfo -root | awk '/Window id/ {print $4}')
  parent=$(xwininfo -id "$1" -tree | awk '/Parent window id/ {print $4}')
  [[ $parent != "$root" ]]
}
wait_until 5 framed "$dialog" ||
  fail "the dialog was not framed"
title_window other "Something Else" 400x300+100+100
other=$WINDOW_ID
wait_until 5 bash -c "xprop -root _NET_ACTIVE_WINDOW | grep -qi $(printf '0x%x' "$other")" ||
  fail "the other window did not become active"

start_bg run "$QUORVELS" /s
wait_exit "$BG_PID" 5 || fail "/s kept running while a framed dialog is open"
((EXIT_STATUS == 0)) || fail "/s exit status $EXIT_STATUS"
expect_quiet run
wait_until 5 bash -c "xprop -root _NET_ACTIVE_WINDOW | grep -qi $(printf '0x%x' "$dialog")" ||
  fail "/s did not activate the framed dialog: $(xprop -root _NET_ACTIVE_WINDOW)"
has_window "quorvels Screen Saver" && fail "/s started a saver"
note "/s finds the framed dialog and activates it through the window manager"

kill "$dialog_pid"
wait_until 5 bash -c "! xwininfo -id $dialog" || fail "the dialog did not go away"
start_bg saver "$QUORVELS" /s
saver=$BG_PID
wait_until 10 has_window "quorvels Screen Saver" || fail "no saver window"
id=$(window_by_title "quorvels Screen Saver")
info=$(xwininfo -id "$id")
grep -q "Width: 1024" <<<"$info" && grep -q "Height: 768" <<<"$info" &&
  grep -q "Absolute upper-left X:  0" <<<"$info" || fail "saver does not cover the screen: $info"
top=$(xwininfo -root -children | awk '/^ +0x/ {print $1; exit}')
((top == id)) || fail "the saver is not the topmost window"
wait_ready "quorvels Screen Saver"
xdotool key x
wait_exit "$saver" 5 || fail "the saver did not end on a key under the window manager"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS"
expect_quiet saver
note "the saver covers the screen above the managed windows and ends on a key"
