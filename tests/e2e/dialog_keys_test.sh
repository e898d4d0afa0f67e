#!/usr/bin/env bash
# The dialog's keys, as on every desktop: Enter presses the button with the focus (Cancel
# cancels, Test tests, neither saves), and OK only from a control that is not a button; Esc
# cancels. The bars keep their keys: Up raises the number, Home goes to the top (the largest),
# End to the bottom.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
xset r off  # a key held while a window closes must not repeat into the next one

open_dialog() {
  local name=$1
  start_bg "$name" "$QUORVELS" /c
  DIALOG_PID=$BG_PID
  wait_until 20 has_window "Quorvels Configure" || fail "$name: no dialog window"
  DIALOG_ID=$(window_by_title "Quorvels Configure")
  # Keys reach it once it has the keyboard (no window manager: it takes it when shown).
  wait_until 20 bash -c "[[ \$(xdotool getwindowfocus) == $DIALOG_ID ]]" ||
    fail "$name: the dialog did not get the keyboard"
}

# keys KEY...: each pressed and released before the next, in order.
keys() { xdotool key "$@"; }

closed() {
  wait_exit "$DIALOG_PID" 20 || fail "$1: the dialog did not close"
  ((EXIT_STATUS == 0)) || fail "$1: exit status $EXIT_STATUS"
  expect_quiet "$1"
}

# --- Alt+D, Up, Tab x5 (Cancel), Enter: cancelled, nothing stored ---
open_dialog cancel
keys alt+d Up Tab Tab Tab Tab Tab Return
closed cancel
[[ ! -e $STORE_FILE ]] || fail "Enter on Cancel stored the settings: $(cat "$STORE_FILE")"
note "Enter on the focused Cancel cancels: nothing stored"

# --- Tab x6 (Test), Enter: the test saver runs; the dialog stays and stores nothing ---
open_dialog test
keys alt+d Up Tab Tab Tab Tab Tab Tab Return
wait_until 20 has_window "quorvels Screen Saver" || fail "Enter on Test started no saver"
running "$DIALOG_PID" || fail "Enter on Test closed the dialog: $(err_of test)"
xdotool key x
wait_until 20 bash -c '! xdotool search --name "^quorvels Screen Saver$"' ||
  fail "the test saver did not close"
running "$DIALOG_PID" || fail "the dialog ended with the test saver: $(err_of test)"
[[ ! -e $STORE_FILE ]] || fail "Enter on Test stored the settings: $(cat "$STORE_FILE")"
wait_until 20 bash -c "[[ \$(xdotool getwindowfocus) == $DIALOG_ID ]]" ||
  fail "the dialog did not get the keyboard back after the test"
keys Escape
closed test
[[ ! -e $STORE_FILE ]] || fail "Esc stored the settings: $(cat "$STORE_FILE")"
note "Enter on the focused Test runs the test saver and stores nothing; Esc cancels"

# --- from a bar, Enter is OK; Home is the top of the bar, the largest number ---
open_dialog home
keys alt+d Home Return
closed home
grep -qx "Speed=9" "$STORE_FILE" || fail "Home and Enter on the speed bar: $(cat "$STORE_FILE")"
note "Home on the speed bar goes to its top, 9, and Enter from the bar is OK"

# --- End is the bottom; Up raises the number by one ---
open_dialog up
keys alt+d End Up Return
closed up
grep -qx "Speed=2" "$STORE_FILE" || fail "End, Up and Enter on the speed bar: $(cat "$STORE_FILE")"
note "End goes to 1 and Up raises it to 2"
