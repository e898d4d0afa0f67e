#!/usr/bin/env bash
# The saver's input on Wayland (headless sway): the pointer is hidden over it, a button or a
# key ends it; and the outputs changing under it: one that appears is covered too, one whose
# scale changes keeps the picture at its device pixels.
source "$(dirname "$0")/wayland_lib.sh"
start_sway "output HEADLESS-1 resolution 640x480"

start_saver() {
  start_bg "$1" "$QUORVELS" /s
  saver=$BG_PID
  wait_until 10 changes_within 1 HEADLESS-1 || fail "no saver picture: $(err_of "$1")"
}
ends_cleanly() {
  wait_exit "$saver" 5 || fail "$1 did not end the saver"
  ((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS after $1"
  [[ -z $(grep -v '^\[' "$OUT/$2.err") ]] || fail "the saver said: $(err_of "$2")"
}

# --- the pointer over the saver gets no cursor image; a button ends it ---
# The headless compositor draws no cursor in its screenshots: the protocol trace tells what
# the saver asked for when the pointer came over it.
start_bg button env WAYLAND_DEBUG=1 "$QUORVELS" /s
saver=$BG_PID
wait_until 10 changes_within 1 HEADLESS-1 || fail "no saver picture"
as_user "$VIRTUAL_POINTER" move 1
running "$saver" || fail "one pointer move ended the saver"
enter=$(grep -oE 'wl_pointer@[0-9]+\.enter\([0-9]+,' "$OUT/button.err" | head -n1 | grep -oE '\([0-9]+' | tr -d '(')
[[ -n $enter ]] || fail "the pointer never came over the saver"
grep -qE -- "-> wl_pointer@[0-9]+\.set_cursor\($enter, nil, 0, 0\)" "$OUT/button.err" ||
  fail "no empty cursor set for the pointer's entry (serial $enter)"
note "the pointer's cursor is emptied as it comes over the saver"
as_user "$VIRTUAL_POINTER" click
ends_cleanly "a button" button
note "a button ends the saver"

# --- a key ends it; the keyboard must exist before the saver takes the keyboard ---
start_bg keyboard wtype -s 2500 a
start_saver key
ends_cleanly "a key" key
note "a key ends the saver"

# --- Ctrl struck alone arms the copy and leaves the saver; held, it repeats as on X11, and a
# repeated Ctrl while armed is another key: it ends the saver ---
start_bg strike wtype -s 2500 -k Control_L
strike=$BG_PID
start_saver strike_saver
wait_exit "$strike" 10 || fail "wtype did not strike Ctrl"
# A second in which the stroke would end it, were it to.
sleep 1
running "$saver" || fail "Ctrl struck alone ended the saver"
as_user "$VIRTUAL_POINTER" click
ends_cleanly "a button" strike_saver
note "Ctrl struck alone leaves the saver running"
start_bg hold wtype -s 2500 -P Control_L -s 1500 -p Control_L
start_saver hold_saver
ends_cleanly "Ctrl held down" hold_saver
note "Ctrl held down repeats and ends the saver"

# --- an output that appears while it runs gets its black cover ---
start_saver hotplug
as_user swaymsg create_output >/dev/null
wait_until 10 has_output HEADLESS-2 || fail "no second output"
covered() {
  shot HEADLESS-2 new_output.png
  (($("$PNG_PROBE" count "$OUT/new_output.png" 000000) == $("$PNG_PROBE" pixels "$OUT/new_output.png")))
}
wait_until 10 covered || fail "the new output is not black"
running "$saver" || fail "the new output ended the saver"
note "an output that appears is covered"

# --- an output whose scale changes gets its surface at the new scale: still sharp ---
as_user swaymsg output HEADLESS-1 scale 2 >/dev/null
sharp() {
  shot HEADLESS-1 rescaled.png
  (($("$PNG_PROBE" blocks "$OUT/rescaled.png") > 100))
}
wait_until 10 sharp || fail "after the scale change the picture is doubled"
wait_until 10 changes_within 1 HEADLESS-1 || fail "after the scale change the picture stands still"
note "an output whose scale changes shows the picture at its device pixels again"
as_user "$VIRTUAL_POINTER" click
ends_cleanly "a button" hotplug
