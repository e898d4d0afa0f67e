#!/usr/bin/env bash
# /c under Wine: Enter presses the button with the focus, as the Linux dialog does (the rule
# is the portable keyboard's): Alt+D, Up, Tab x5 leaves the focus on Cancel, and Enter there
# cancels, writing nothing; from the bar itself Enter is OK.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
reset_store

open_dialog() {
  start_bg "$1" wine "$SCR" /c
  DIALOG_PID=$BG_PID
  wait_until 20 has_window "Quorvels Configure" || fail "no dialog ($1)"
  # Until the dialog takes the keyboard the key goes nowhere: again until it lands (it only
  # ever moves the focus to the speed bar).
  wait_until 30 alt_d_reaches_the_bar || fail "$1: Alt+D left the focus on $(probe focus)"
}
alt_d_reaches_the_bar() {
  xdotool key alt+d
  focus_on_scroll_bar
}
focus_on_scroll_bar() { [[ $(probe focus | tr '[:upper:]' '[:lower:]') == scrollbar ]]; }
focus_on_button() { [[ $(probe focus | tr '[:upper:]' '[:lower:]') == button ]]; }

open_dialog cancel
xdotool key Up Tab Tab Tab Tab Tab
wait_until 20 focus_on_button || fail "Tab x5 left the focus on $(probe focus)"
xdotool key Return
wait_exit "$DIALOG_PID" 20 || fail "Enter on Cancel did not close the dialog"
((EXIT_STATUS == 0)) || fail "exit status $EXIT_STATUS after Enter on Cancel"
[[ -z $(reg_names "$STORE_KEY") ]] || fail "Enter on Cancel wrote: $(reg_names "$STORE_KEY" | tr '\n' ' ')"
note "Enter on the focused Cancel cancels and writes nothing"

open_dialog ok
xdotool key Up Return
wait_exit "$DIALOG_PID" 20 || fail "Enter on the bar did not close the dialog"
[[ $(reg_value "$STORE_KEY" Speed) == 6 ]] || fail "Speed is $(reg_value "$STORE_KEY" Speed), not 6"
note "Enter from the bar is OK: Up raised the speed to 6 and it was written"
