#!/usr/bin/env bash
# /s and /c while a configuration dialog of another instance is open bring that dialog forward
# and start nothing of their own.
source "$(dirname "$0")/lib.sh"
start_x 800x600

title_window other "Quorvels Configure" 300x200+50+50
dialog=$WINDOW_ID
dialog_pid=$WINDOW_PID
title_window cover "Something Else" 400x300+20+20
cover=$WINDOW_ID

for switch in /s /c; do
  xdotool windowfocus "$cover"
  xdotool windowraise "$cover"
  [[ $(xdotool getwindowfocus) == "$cover" ]] || fail "could not focus the covering window"
  start_bg run "$QUORVELS" "$switch"
  wait_exit "$BG_PID" 5 || fail "$switch kept running while a dialog is open"
  ((EXIT_STATUS == 0)) || fail "$switch exit status $EXIT_STATUS"
  expect_quiet run
  [[ $(xdotool getwindowfocus) == "$dialog" ]] || fail "$switch did not focus the dialog"
  # xwininfo lists the root's children topmost first.
  top=$(xwininfo -root -children | awk '/^ +0x/ {print $1; exit}')
  ((top == dialog)) || fail "$switch did not raise the dialog (top is $top)"
  has_window "quorvels Screen Saver" && fail "$switch started a saver"
  note "$switch brings the dialog forward"
done

# Letter case does not matter when looking for the dialog.
kill "$dialog_pid" 2>/dev/null || true
wait_until 5 bash -c "! xwininfo -id $dialog" || fail "the first dialog did not go away"
title_window lower "quorvels configure" 300x200+50+50
lower=$WINDOW_ID
xdotool windowfocus "$cover"
start_bg run2 "$QUORVELS" /s
wait_exit "$BG_PID" 5 || fail "/s kept running while a lower-case dialog title exists"
[[ $(xdotool getwindowfocus) == "$lower" ]] || fail "the lower-case title was not found"
note "the title is found whatever its letter case"
