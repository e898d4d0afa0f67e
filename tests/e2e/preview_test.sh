#!/usr/bin/env bash
# Drawing inside another client's window: /p N as the Windows host passes it, and the switches
# of an X11 screen-saver daemon (-window-id, -root with XSCREENSAVER_WINDOW, -root alone).
# The drawing stays inside the window; the window's destruction ends the run cleanly, SIGTERM
# too and then by the signal, with nothing on stderr.
source "$(dirname "$0")/lib.sh"
start_x 800x600
HOST_GEOMETRY=320x240+100+100
HOST_BOX="rectangle 100,100 419,339"

# Outside the host's box, the screen must not change.
same_outside_host() {
  convert "$1" -fill black -draw "$HOST_BOX" "$E2E_WORK/m1.png"
  convert "$2" -fill black -draw "$HOST_BOX" "$E2E_WORK/m2.png"
  [[ $(differing_pixels "$E2E_WORK/m1.png" "$E2E_WORK/m2.png") -eq 0 ]]
}

# host_plain: the host window shows its own colour only.
host_plain() {
  shot "$E2E_WORK/host.png" "$WINDOW_ID"
  (($(colour_count "$E2E_WORK/host.png" 336699) == 320 * 240))
}

# host_covered: almost none of the host's own colour shows (in2.png).
host_covered() {
  shot "$E2E_WORK/in2.png" "$WINDOW_ID"
  (($(colour_count "$E2E_WORK/in2.png" 336699) < 50))
}

# check_drawing_inside NAME: the host's content changes over time, the rest of the screen not.
check_drawing_inside() {
  local name=$1 before=$E2E_WORK/before.png
  wait_until 10 painted "$WINDOW_ID" || fail "$name: nothing drawn in the host window"
  shot "$E2E_WORK/in1.png" "$WINDOW_ID"
  shot "$E2E_WORK/all1.png"
  wait_until 10 host_covered || true
  identify -format "%wx%h" "$E2E_WORK/in1.png" | grep -q "^320x240$" || fail "$name: host size changed"
  # The host's own plain colour is gone: something was drawn over it.
  local colours
  colours=$(convert "$E2E_WORK/in1.png" -unique-colors -format "%w" info:)
  ((colours > 1)) || fail "$name: nothing drawn in the host window"
  # Our picture covers the host's client area exactly: almost none of its own colour shows.
  local uncovered
  uncovered=$(colour_count "$E2E_WORK/in2.png" 336699)
  ((uncovered < 50)) || fail "$name: $uncovered pixels of the host are not covered"
  changes_within 10 "$WINDOW_ID" "$E2E_WORK/in1.png" 50 ||
    fail "$name: the drawing in the host did not change ($CHANGED)"
  same_outside_host "$before" "$E2E_WORK/all1.png" || fail "$name: drawing outside the host window"
  note "$name: draws inside the host window only"
}

new_host() {
  title_window "host$1" "Preview Host" "$HOST_GEOMETRY" --color 336699
  HOST_PID=$WINDOW_PID
  wait_until 10 host_plain || fail "the host window does not show its colour"
  shot "$E2E_WORK/before.png"
}

# --- /p N: destroying the host ends the run ---
new_host 1
start_bg preview "$QUORVELS" /p "$WINDOW_ID"
preview=$BG_PID
check_drawing_inside "/p"
has_window "quorvels Preview" || fail "/p: no hidden preview window"
kill "$HOST_PID"
wait_exit "$preview" 5 || fail "/p: still running after its host was destroyed"
((EXIT_STATUS == 0)) || fail "/p: exit status $EXIT_STATUS"
expect_quiet preview
note "/p: the host's destruction ends the run quietly"

# --- -window-id in hex, ended by SIGTERM; the host stays and gets its own look back ---
new_host 2
hex=$(printf "0x%x" "$WINDOW_ID")
start_watched hack "$QUORVELS" -window-id "$hex"
hack=$BG_PID
check_drawing_inside "-window-id"
kill -TERM "$hack"
wait_ended hack 5 || fail "-window-id: SIGTERM did not end it"
[[ $ENDED == "signal 15" ]] || fail "-window-id: after SIGTERM it ended by $ENDED"
expect_quiet hack
xwininfo -id "$WINDOW_ID" >/dev/null 2>&1 || fail "-window-id: the host window went away"
wait_until 10 host_plain || fail "-window-id: our drawing is still in the host after the end"
note "-window-id: SIGTERM ends it cleanly and leaves the host as it was"
kill "$HOST_PID"

# --- -window-id: the host's destruction ends it too ---
new_host 3
start_bg hack2 "$QUORVELS" -window-id "$WINDOW_ID"
hack2=$BG_PID
wait_until 10 painted "$WINDOW_ID" || fail "-window-id (decimal) drew nothing"
running "$hack2" || fail "-window-id (decimal) did not run"
kill "$HOST_PID"
wait_exit "$hack2" 5 || fail "-window-id: still running after its window was destroyed"
((EXIT_STATUS == 0)) || fail "-window-id: exit status $EXIT_STATUS"
expect_quiet hack2
note "-window-id: the window's destruction ends the run"

# --- -root with XSCREENSAVER_WINDOW ---
new_host 4
hex4=$(printf "0x%x" "$WINDOW_ID")
start_watched root env XSCREENSAVER_WINDOW="$hex4" "$QUORVELS" -root
root=$BG_PID
check_drawing_inside "-root with XSCREENSAVER_WINDOW"
kill -TERM "$root"
wait_ended root 5 || fail "-root: SIGTERM did not end it"
[[ $ENDED == "signal 15" ]] || fail "-root: after SIGTERM it ended by $ENDED"
expect_quiet root
kill "$HOST_PID"

# --- -root alone draws on the whole screen ---
wait_until 10 bash -c "! xwininfo -id $WINDOW_ID" || fail "the last host window stays"
shot "$E2E_WORK/root0.png"
start_watched bare "$QUORVELS" -root
bare=$BG_PID
changes_within 10 root "$E2E_WORK/root0.png" 100 || fail "-root: nothing drawn ($CHANGED)"
shot "$E2E_WORK/root1.png"
changes_within 10 root "$E2E_WORK/root1.png" 100 || fail "-root: the screen did not change ($CHANGED)"
kill -TERM "$bare"
wait_ended bare 5 || fail "-root: SIGTERM did not end it"
[[ $ENDED == "signal 15" ]] || fail "-root alone: after SIGTERM it ended by $ENDED"
expect_quiet bare
note "-root draws on the root window"

# --- a window number that names no window ---
start_bg nohost "$QUORVELS" /p 12345
wait_exit "$BG_PID" 5 || fail "/p with no such window kept running"
grep -qi "xcb\|BadWindow" "$E2E_WORK/nohost.err" && fail "/p with no such window printed an X error"
note "/p with no such window ends without an X error"
