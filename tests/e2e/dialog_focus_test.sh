#!/usr/bin/env bash
# Where the keyboard focus is can be seen on every control: Tab once round the dialog, and at
# each stop the control that had the focus looks different once the focus has left it. OK,
# the default button, has the focus at the start and shows it too. The stops and their
# controls are read over AT-SPI, their pixels from screenshots. Each caption's access key
# leads to its control.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/atspi_lib.sh"
start_x 1024x768
xset r off
start_atspi

start_bg focus "$QUORVELS" /c
DIALOG_PID=$BG_PID
wait_until 20 has_window "Quorvels Configure" || fail "no dialog window"
DIALOG_ID=$(window_by_title "Quorvels Configure")
wait_until 20 bash -c "[[ \$(xdotool getwindowfocus) == $DIALOG_ID ]]" ||
  fail "the dialog did not get the keyboard"
atspi_read focus "$DIALOG_PID" >"$E2E_WORK/stops" || {
  cat "$E2E_WORK/stops" >&2
  fail "a control does not show that it has the focus"
}
cat "$E2E_WORK/stops"  # the stops, the pixels that change, the access keys
stops=$(grep -c '^stop' "$E2E_WORK/stops")
# OK, Cancel, Test, the scheme list, Save Scheme, Delete Scheme (the default scheme is
# chosen), the six bound bars, the speed bar, the clear-screen list, Wiggliness, Smoothness.
((stops == 16)) || fail "Tab went round $stops stops, not 16: $(cat "$E2E_WORK/stops")"
note "all $stops stops show the focus, OK's from the start"
xdotool key Escape
wait_exit "$DIALOG_PID" 20 || fail "Esc did not close the dialog"
