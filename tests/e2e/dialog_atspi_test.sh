#!/usr/bin/env bash
# The configuration dialog as a screen reader reads it over AT-SPI: the application is
# "Quorvels", its window a dialog named "Quorvels Configure", each frame a named group around
# its controls, each bar named for what it sets and holding the number its box shows, between
# the ends its range box shows, and the preview an image named "Preview". Increase, Decrease
# and a value set by the reader move the bars as the dialog shows them, and OK stores them.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/atspi_lib.sh"
start_x 1024x768
start_atspi

start_bg tree "$QUORVELS" /c
DIALOG_PID=$BG_PID
atspi_read tree "$DIALOG_PID" || fail "the dialog's tree is not what a screen reader needs"
note "the tree names the application, the dialog, its groups, its bars and its preview"

atspi_read drive "$DIALOG_PID" || fail "the bars do not move as the reader asks"
wait_exit "$DIALOG_PID" 20 || fail "OK, pressed by the reader, did not close the dialog"
((EXIT_STATUS == 0)) || fail "exit status $EXIT_STATUS"
expect_quiet tree
for expected in Speed=7 MinSize=20 MaxSize=141 MaxGrain=9; do
  grep -qx "$expected" "$STORE_FILE" || fail "the store lacks $expected: $(cat "$STORE_FILE")"
done
note "Increase, Decrease and set-value move the bars as shown, and OK stores the values set"
