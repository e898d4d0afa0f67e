#!/usr/bin/env bash
# The dialog on an X server when its OK cannot be written: another process holds the store's
# lock, so after the store's bounded wait an error box "Settings not saved" comes up over the
# dialog, which stays open, and the store file is left as it was. Once the lock is free, OK
# again writes the eleven values and closes the dialog. A message box does not keep SIGTERM
# from ending the program.
source "$(dirname "$0")/lib.sh"
start_x 1024x768

# --- SIGTERM while a message box is up: the box is answered No and the program ends ---
start_watched confirm "$QUORVELS" /c
CONFIRM_PID=$BG_PID
trap 'kill -KILL $(still_ours "$CONFIRM_PID") 2>/dev/null || true; e2e_cleanup' EXIT
wait_ready "Quorvels Configure"
# Delete Scheme (1560,2805 twips: pixels 104,187, 85 x 21), enabled with "Sampler" chosen.
xdotool mousemove --window "$(window_by_title "Quorvels Configure")" 146 197 click 1
wait_until 10 has_window "Confirm Delete" || fail "Delete Scheme asked nothing"
kill -TERM "$CONFIRM_PID"
wait_ended confirm 5 || fail "SIGTERM did not end the program while a box was up"
[[ $ENDED == "signal 15" ]] || fail "after SIGTERM the program ended by $ENDED: $(err_of confirm)"
[[ ! -e $STORE_FILE ]] || fail "the closed box deleted a scheme: $(cat "$STORE_FILE")"
note "SIGTERM closes an open message box, deletes nothing and ends the program"

mkdir -p "$(dirname "$STORE_FILE")"
printf 'Speed=3\n' >"$STORE_FILE"
cp "$STORE_FILE" "$E2E_WORK/before.ini"
# One process that holds the lock (no child keeps it after a kill), as a stopped instance would.
start_bg holder bash -c 'exec 9>"$1" && flock 9 && exec sleep 120' _ "$STORE_FILE.lock"
HOLDER_PID=$BG_PID
wait_until 5 bash -c "! flock -n '$STORE_FILE.lock' true" || fail "the lock was not taken"

start_bg dialog "$QUORVELS" /c
DIALOG_PID=$BG_PID
trap 'kill -KILL $(still_ours "$DIALOG_PID") 2>/dev/null || true; e2e_cleanup' EXIT
wait_ready "Quorvels Configure"
xdotool key Return
# The store gives up on the lock after 10 s.
wait_until 20 has_window "Settings not saved" || fail "no error box: $(err_of dialog)"
running "$DIALOG_PID" || fail "the program ended: $(err_of dialog)"
has_window "Quorvels Configure" || fail "the dialog closed"
cmp -s "$STORE_FILE" "$E2E_WORK/before.ini" || fail "the refused OK wrote: $(cat "$STORE_FILE")"
BOX_ID=$(window_by_title "Settings not saved")
shot "$E2E_WORK/box.png" "$BOX_ID"
# The error icon is the red one (a warning's is yellow).
red=$(convert "$E2E_WORK/box.png" -alpha off -fx '(r>0.7 && g<0.35 && b<0.35) ? 1 : 0' \
  -format '%[fx:round(mean*w*h)]' info:)
((red > 200)) || fail "the box shows no error icon ($red red pixels)"
note "a held lock gives an error box over the open dialog and writes nothing"

kill "$HOLDER_PID"
xdotool windowfocus --sync "$BOX_ID" key Return
wait_until 5 bash -c '! xdotool search --name "^Settings not saved$"' || fail "the box stayed"
DIALOG_ID=$(window_by_title "Quorvels Configure")
xdotool windowfocus --sync "$DIALOG_ID" key Return
wait_exit "$DIALOG_PID" 15 || fail "the second OK did not close the dialog"
((EXIT_STATUS == 0)) || fail "exit status $EXIT_STATUS: $(err_of dialog)"
expect_quiet dialog
written=$(grep -c "^[A-Za-z]*=" "$STORE_FILE")
((written == 11)) || fail "OK wrote $written values: $(cat "$STORE_FILE")"
grep -q "^Speed=3$" "$STORE_FILE" || fail "Speed: $(cat "$STORE_FILE")"
note "once the lock is free, OK writes the eleven values and closes the dialog"
