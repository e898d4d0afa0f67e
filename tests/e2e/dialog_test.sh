#!/usr/bin/env bash
# The configuration dialog on an X server: /c (and an empty command line) shows "Quorvels
# Configure" with its live preview inside; Esc closes it and writes nothing; a bar moved with
# the mouse, a test run, a digit typed into a bar and then Enter (OK) write the eleven values;
# over a "Display Properties" window the dialog places itself centred below its caption.
source "$(dirname "$0")/lib.sh"
start_x 1024x768

# open_dialog NAME [ARGS...]: starts the program and waits for its dialog (DIALOG_ID).
open_dialog() {
  local name=$1
  shift
  start_bg "$name" "$QUORVELS" "$@"
  DIALOG_PID=$BG_PID
  wait_until 10 has_window "Quorvels Configure" || fail "$name: no dialog window"
  DIALOG_ID=$(window_by_title "Quorvels Configure")
  # The title comes before the window is sized and shown; a slow start (the sanitizer build)
  # shows the gap. Once it has the focus it is shown and takes the keys.
  wait_ready "Quorvels Configure"
}

# dialog_drawn: the dialog's controls are drawn: outside the preview, two screenshots a moment
# apart are the same and show more than the background.
dialog_drawn() {
  shot "$E2E_WORK/drawn.png" "$DIALOG_ID"
  convert "$E2E_WORK/drawn.png" -fill black -draw "rectangle 4,4 163,123" "$E2E_WORK/drawn_out.png"
  local same=1
  [[ -f $E2E_WORK/drawn_last.png ]] &&
    [[ $(differing_pixels "$E2E_WORK/drawn_last.png" "$E2E_WORK/drawn_out.png") == 0 ]] || same=0
  mv "$E2E_WORK/drawn_out.png" "$E2E_WORK/drawn_last.png"
  ((same)) && (($(convert "$E2E_WORK/drawn_last.png" -unique-colors -format "%w" info:) > 2))
}

close_with() {
  local name=$1 key=$2
  xdotool key "$key"
  wait_exit "$DIALOG_PID" 5 || fail "$name: $key did not close the dialog"
  ((EXIT_STATUS == 0)) || fail "$name: exit status $EXIT_STATUS"
  expect_quiet "$name"
}

# --- /c: the window, the preview drawing inside it, Esc ---
open_dialog esc /c
info=$(xwininfo -id "$DIALOG_ID")
grep -q "Width: 365" <<<"$info" && grep -q "Height: 429" <<<"$info" ||
  fail "the dialog's client area is not 5475 x 6435 twips (365 x 429 pixels): $info"
wait_until 10 dialog_drawn || fail "the dialog's controls are not drawn"
shot "$E2E_WORK/dialog1.png" "$DIALOG_ID"
# The preview sits at 60,60 twips, 2400 x 1800: pixels 4,4, 160 x 120.
PREVIEW_BOX=160x120+4+4
convert "$E2E_WORK/dialog1.png" -crop "$PREVIEW_BOX" +repage "$E2E_WORK/preview1.png"
changes_within 10 "$DIALOG_ID" "$E2E_WORK/dialog1.png" 20 ||
  fail "the preview did not draw ($CHANGED pixels changed)"
convert "$E2E_WORK/changes.png" -crop "$PREVIEW_BOX" +repage "$E2E_WORK/preview2.png"
inside=$(differing_pixels "$E2E_WORK/preview1.png" "$E2E_WORK/preview2.png")
((inside >= CHANGED)) || fail "the dialog changed outside its preview ($inside of $CHANGED)"
note "the dialog shows its preview drawing inside it"
close_with esc Escape
[[ ! -e $STORE_FILE ]] || fail "Esc wrote the store: $(cat "$STORE_FILE")"
note "Esc closes the dialog and writes nothing"

# --- no switch: the Draw Speed bar's up arrow, then Enter ---
open_dialog ok
rm -f "$E2E_WORK/drawn_last.png"
wait_until 10 dialog_drawn || fail "the dialog's controls are not drawn"
# The bar sits at 4320,1980 twips (pixels 288,132, 17 x 20); its up arrow is at the top.
xdotool mousemove --window "$DIALOG_ID" 296 134 click 1
# Clicks and keys come at a person's pace.
sleep 0.5
# Test (4440,1020 twips: pixels 296,68, 65 x 25) runs the saver inside the dialog's click;
# after it the dialog is active again and takes the keys.
xdotool mousemove --window "$DIALOG_ID" 328 80 click 1
wait_ready "quorvels Screen Saver"
xdotool key x
wait_until 10 bash -c '! xdotool search --name "^quorvels Screen Saver$"' ||
  fail "the test saver did not close"
running "$DIALOG_PID" || fail "the dialog ended with the test saver: $(err_of ok)"
# The Wiggliness bar (4500,3000 twips: pixels 300,200, 17 x 20): its down arrow, then a digit.
xdotool mousemove --window "$DIALOG_ID" 308 218 click 1
sleep 0.3
xdotool type 6
sleep 0.3
close_with ok Return
[[ -e $STORE_FILE ]] || fail "OK wrote no store"
for name in Speed Wiggliness Smoothness MinSize MaxSize MinGrain MaxGrain MinContrast \
  MaxContrast ClearFreq Scheme; do
  grep -q "^$name=" "$STORE_FILE" || fail "OK did not write $name: $(cat "$STORE_FILE")"
done
written=$(grep -c "^[A-Za-z]*=" "$STORE_FILE")
((written == 11)) || fail "OK wrote $written values: $(cat "$STORE_FILE")"
grep -q "^Speed=6$" "$STORE_FILE" || fail "the moved bar's value was not written: $(cat "$STORE_FILE")"
grep -q "^Wiggliness=6$" "$STORE_FILE" || fail "the typed value was not written: $(cat "$STORE_FILE")"
grep -q "^ClearFreq=3$" "$STORE_FILE" || fail "ClearFreq: $(cat "$STORE_FILE")"
note "a bar's arrow, a test run, a typed digit and Enter write the eleven values"

# --- over Display Properties ---
title_window props "Display Properties" 400x300+500+100
open_dialog placed /c
geometry=$(xwininfo -id "$DIALOG_ID")
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
# Centred: (500 + 900) / 2 less half the outer width (the client's 365; no frame without a
# window manager).
((x >= 513 && x <= 517)) || fail "the dialog is not centred over Display Properties: x=$x"
# Below its top by one caption height and 35 pixels.
((y > 135 && y < 180)) || fail "the dialog is not below the caption of Display Properties: y=$y"
note "the dialog is placed over Display Properties at $x,$y"
close_with placed Escape
kill "$WINDOW_PID"
