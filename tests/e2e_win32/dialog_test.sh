#!/usr/bin/env bash
# /c under Wine: the dialog opens over a "Display Properties" window and keeps it disabled
# until it closes; Esc (Cancel) writes nothing; an access key, a typed digit and Enter (OK)
# write the eleven values; a scheme saved through the input box is listed on the next start.
# Another instance's /c and /s start nothing while it is open. Tab moves the focus along the
# buttons and Space presses one; Test runs the saver inside the
# dialog, which goes on after it; the close command writes nothing either.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
reset_store

host_window display "Display Properties" 300 200 400 300
display=$WINDOW_NUMBER
[[ $(probe enabled "$display") == 1 ]] || fail "Display Properties starts disabled"

# open_dialog NAME: starts /c and waits for its window; its pid goes to DIALOG_PID.
open_dialog() {
  start_bg "$1" wine "$SCR" /c
  DIALOG_PID=$BG_PID
  wait_until 20 has_window "Quorvels Configure" || fail "no dialog ($1)"
  wait_ready "Quorvels Configure"
}

# --- placement over Display Properties, which stays disabled; Esc writes nothing ---
open_dialog cancel
info=$(xwininfo -id "$(window_by_title "Quorvels Configure")")
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
w=$(awk '/Width:/ {print $2}' <<<"$info")
# Centred on the window (300 to 700), one caption and 35 pixels below its top edge (200).
((x + w / 2 >= 497 && x + w / 2 <= 503)) || fail "dialog not centred over Display Properties: x $x w $w"
((y >= 245 && y <= 265)) || fail "dialog not below the caption of Display Properties: y $y"
note "the dialog sits centred over Display Properties (x $x, y $y)"
[[ $(probe enabled "$display") == 0 ]] || fail "Display Properties is not disabled while the dialog is open"
note "Display Properties is disabled while the dialog is open"

# Another instance finds the open dialog by its title: /c and /s start nothing.
for switch in /c /s; do
  start_bg "second${switch#/}" wine "$SCR" "$switch"
  wait_exit "$BG_PID" 20 || fail "a second $switch kept running beside the dialog"
  ((EXIT_STATUS == 0)) || fail "a second $switch: status $EXIT_STATUS: $(cat "$E2E_WORK/second${switch#/}.err")"
done
[[ $(xdotool search --name "^Quorvels Configure\$" | wc -l) == 1 ]] || fail "a second dialog opened"
has_window "quorvels Screen Saver" && fail "/s started a saver beside the dialog"
running "$DIALOG_PID" || fail "the dialog ended when another instance looked for it"
note "/c and /s of another instance start nothing while the dialog is open"

xdotool key Escape
wait_exit "$DIALOG_PID" 10 || fail "Esc did not close the dialog"
((EXIT_STATUS == 0)) || fail "exit status $EXIT_STATUS after Esc"
expect_quiet cancel
[[ -z $(reg_names "$STORE_KEY") ]] || fail "Cancel wrote: $(reg_names "$STORE_KEY" | tr '\n' ' ')"
[[ $(probe enabled "$display") == 1 ]] || fail "Display Properties stays disabled after the dialog"
note "Esc closes the dialog, writes nothing and enables Display Properties again"

# --- Alt+D leads to the speed bar, 7 is typed into it, Enter is OK ---
open_dialog ok
xdotool key alt+d
# The digit goes where the focus is: on a loaded machine the dialog takes a moment to move it.
focus_on_scroll_bar() { [[ $(probe focus | tr '[:upper:]' '[:lower:]') == scrollbar ]]; }
wait_until 10 focus_on_scroll_bar || fail "Alt+D left the focus on $(probe focus)"
xdotool type 7
# More than the half second in which a next digit would join it.
sleep 0.7
xdotool key Return
wait_exit "$DIALOG_PID" 10 || fail "Enter did not close the dialog"
((EXIT_STATUS == 0)) || fail "exit status $EXIT_STATUS after Enter"
expect_quiet ok
# Wine's registry lists a key's values by name.
names=$(reg_names "$STORE_KEY" | sort | tr '\n' ' ')
want=$(printf '%s\n' Speed Wiggliness Smoothness MinSize MaxSize MinGrain MaxGrain MinContrast \
  MaxContrast ClearFreq Scheme | sort | tr '\n' ' ')
[[ $names == "$want" ]] || fail "OK wrote \"$names\""
[[ $(reg_value "$STORE_KEY" Speed) == 7 ]] || fail "Speed is $(reg_value "$STORE_KEY" Speed), not the typed 7"
[[ $(reg_value "$STORE_KEY" Wiggliness) == 4 ]] || fail "Wiggliness is $(reg_value "$STORE_KEY" Wiggliness)"
[[ $(reg_type "$STORE_KEY" MinSize) == REG_SZ ]] || fail "MinSize is not text"
note "OK writes the eleven values, with the speed typed into the bar its access key led to"

# --- a scheme saved through the input box is listed on the next start ---
open_dialog save
xdotool key alt+v
wait_until 10 has_window "New quorvel scheme" || fail "no input box for the scheme's name"
[[ $(probe enabled "$(probe find "Quorvels Configure")") == 0 ]] ||
  fail "the dialog is not disabled under the input box"
xdotool type "My Own"
xdotool key Return
wait_until 5 bash -c "! xdotool search --name '^New quorvel scheme\$'" || fail "the input box stayed"
scheme_stored() { [[ $(reg_value "$STORE_KEY" "My Own") =~ ^[0-9]{14}$ ]]; }
wait_until 10 scheme_stored ||
  fail "the scheme was not stored: \"$(reg_value "$STORE_KEY" "My Own")\""
xdotool key Escape
wait_exit "$DIALOG_PID" 10 || fail "Esc did not close the dialog after the save"
note "Save Scheme asks for a name in the input box and stores the scheme's code"

open_dialog reopen
lists=$(probe lists "$(probe find "Quorvels Configure")")
grep -q "My Own" <<<"$lists" || fail "the saved scheme is not listed: $lists"
xdotool key Escape
wait_exit "$DIALOG_PID" 10 || fail "Esc did not close the reopened dialog"
note "the saved scheme is listed on the next start"

# --- Test runs the saver over the dialog; the dialog goes on after it ---
reset_store
open_dialog test
xdotool key alt+t
wait_until 10 has_window "quorvels Screen Saver" || fail "Test showed no saver"
wait_ready "quorvels Screen Saver"
spi_during_test() { [[ $(probe spi) == "active=0 running=0" ]]; }
wait_until 10 spi_during_test || fail "during the test run: $(probe spi)"
xdotool key a
wait_until 10 bash -c "! xdotool search --name '^quorvels Screen Saver\$'" || fail "the test saver stayed"
running "$DIALOG_PID" || fail "the dialog ended with its test run"
[[ $(probe spi) == "active=1 running=0" ]] || fail "after the test run: $(probe spi)"
[[ $(probe enabled "$display") == 0 ]] || fail "Display Properties enabled by the test run"
note "Test runs the saver inside the dialog, which stays open"

# --- Tab from OK to Cancel, Space presses it: nothing written ---
wait_ready "Quorvels Configure"
xdotool key Tab
# Keys a person's pace apart.
sleep 0.2
xdotool key space
wait_exit "$DIALOG_PID" 10 || fail "Tab and Space did not press Cancel"
((EXIT_STATUS == 0)) || fail "exit status $EXIT_STATUS after Cancel"
[[ -z $(reg_names "$STORE_KEY") ]] || fail "Cancel wrote: $(reg_names "$STORE_KEY" | tr '\n' ' ')"
note "Tab moves the focus from OK to Cancel, Space presses it, and nothing is written"

# --- the window's close command writes nothing and enables Display Properties ---
open_dialog close
probe close "Quorvels Configure"
wait_exit "$DIALOG_PID" 10 || fail "the close command did not close the dialog"
((EXIT_STATUS == 0)) || fail "exit status $EXIT_STATUS after the close command"
[[ -z $(reg_names "$STORE_KEY") ]] || fail "the close command wrote: $(reg_names "$STORE_KEY" | tr '\n' ' ')"
[[ $(probe enabled "$display") == 1 ]] || fail "Display Properties stays disabled after the close command"
note "the close command closes the dialog without writing"
