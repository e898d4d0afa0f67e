#!/usr/bin/env bash
# Under a window manager the dialog's outer rectangle is its real frame (as the manager reports
# it in _NET_FRAME_EXTENTS): centred over "Display Properties", and pushed back inside the
# screen so that the frame's own edge meets the screen's edge.
source "$(dirname "$0")/lib.sh"
needs openbox openbox
start_x 1024x768
start_bg wm openbox --config-file /dev/null
wait_until 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
  fail "the window manager did not start"

# frame_of WINDOW: "LEFT TOP WIDTH HEIGHT" of the window with its manager's frame.
frame_of() {
  local info extents
  info=$(xwininfo -id "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ' ')
  [[ $extents =~ ^[0-9]+,[0-9]+,[0-9]+,[0-9]+$ ]] || return 1
  awk -v e="$extents" '
    /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2}
    END {split(e, f, ","); print x - f[1], y - f[3], w + f[1] + f[2], h + f[3] + f[4]}' <<<"$info"
}

# place_props X Y: the Display Properties window's frame moved to X,Y; its frame to PROPS.
place_props() {
  xdotool windowmove "$props" "$1" "$2"
  props_at() { PROPS=$(frame_of "$props") && [[ $PROPS == "$1 $2 "* ]]; }
  wait_until 5 props_at "$1" "$2" || fail "Display Properties did not move to $1,$2: $PROPS"
}

# open_dialog NAME PLACED: the dialog's frame goes to DIALOG ("LEFT TOP WIDTH HEIGHT"), once
# the command PLACED finds it placed (the dialog moves once the manager has framed it), or the
# time is up.
open_dialog() {
  local placed=$2
  start_bg "$1" "$QUORVELS" /c
  DIALOG_PID=$BG_PID
  wait_until 10 has_window "Quorvels Configure" || fail "no dialog ($1)"
  local id
  id=$(window_by_title "Quorvels Configure")
  wait_until 5 frame_of "$id" || fail "the dialog has no frame ($1)"
  dialog_placed() { DIALOG=$(frame_of "$id") && "$placed"; }
  wait_until 10 dialog_placed || true
}

close_dialog() {
  wait_ready "Quorvels Configure"
  xdotool key Escape
  wait_exit "$DIALOG_PID" 5 || fail "the dialog did not close"
  expect_quiet "$1"
}

title_window props "Display Properties" 400x440+100+100
props=$WINDOW_ID
wait_until 5 frame_of "$props" || fail "Display Properties was not framed"

# --- centred: left = (L + R) / 2 - W / 2 with W the real frame's width, in twips, rounded ---
place_props 300 150
read -r pl pt pw _ <<<"$PROPS"
centred() {
  read -r dl dt dw dh <<<"$DIALOG"
  expected=$(awk -v l="$pl" -v r="$((pl + pw))" -v w="$dw" '
    function even(v, f, d) { f = int(v); d = v - f; if (d > 0.5 || (d == 0.5 && f % 2)) f++; return f }
    BEGIN { print even(even(((l + r) * 15 - w * 15) / 2) / 15) }')
  ((dl == expected && dt > pt + 35 && dt < pt + 35 + 40))
}
open_dialog centred centred
centred || true
((dl == expected)) || fail "dialog frame at x $dl, not $expected (props $PROPS, dialog $DIALOG)"
# One caption height and 35 pixels below the top of Display Properties.
((dt > pt + 35 && dt < pt + 35 + 40)) || fail "dialog frame at y $dt, props at $pt"
close_dialog centred
note "the dialog's frame is centred over Display Properties ($DIALOG over $PROPS)"

# --- near the bottom right corner: the frame's right and bottom edges meet the screen's ---
place_props 820 560
pushed() {
  read -r dl dt dw dh <<<"$DIALOG"
  ((dl + dw == 1024 && dt + dh == 768))
}
open_dialog pushed pushed
pushed || true
((dl + dw == 1024)) || fail "dialog frame ends at x $((dl + dw)), not 1024 ($DIALOG)"
((dt + dh == 768)) || fail "dialog frame ends at y $((dt + dh)), not 768 ($DIALOG)"
close_dialog pushed
note "the dialog's frame is pushed inside the screen to its very edges ($DIALOG)"
