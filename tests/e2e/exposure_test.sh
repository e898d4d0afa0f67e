#!/usr/bin/env bash
# What another window leaves on the saver when it goes is painted over at once, however long
# the saver has run: here after enough of its requests (40,000) that a 16-bit sequence number
# has wrapped since its last put of the whole picture, and for the dialog's preview too.
source "$(dirname "$0")/lib.sh"
EXPOSURE_PROBE=$BUILD_DIR/exposure_probe
start_x 640x480
# The slowest speed: the picture's own drawing then hardly reaches the uncovered square.
mkdir -p "$(dirname "$STORE_FILE")"
printf 'Speed=1\n' >"$STORE_FILE"

# uncovered_after WINDOW REQUESTS X,Y: magenta pixels left where a square over the window was,
# once the window's owner has worked through the requests (a slow machine gets 5 s for it).
uncovered_after() {
  "$EXPOSURE_PROBE" "$1" "$2" "$3" || fail "exposure_probe failed"
  local left end=$((SECONDS + 15))
  while :; do
    sleep 0.3
    shot "$E2E_WORK/uncovered.png"
    convert "$E2E_WORK/uncovered.png" -crop "40x40+${3%,*}+${3#*,}" +repage "$E2E_WORK/square.png"
    left=$(colour_count "$E2E_WORK/square.png" FF00FF)
    ((left == 0 || SECONDS > end)) && break
  done
  echo "$left"
}

start_bg saver "$QUORVELS" /s
wait_until 10 has_window "quorvels Screen Saver" || fail "no saver window"
wait_ready "quorvels Screen Saver"
saver=$(window_by_title "quorvels Screen Saver")
for requests in 0 40000; do
  left=$(uncovered_after "$saver" "$requests" 300,200)
  ((left == 0)) || fail "after $requests requests the saver kept $left pixels of a closed window"
  note "after $requests requests the saver repaints what a closed window uncovered"
done
xdotool key a
wait_exit "$BG_PID" 5 || fail "the saver did not end"
expect_quiet saver

# The dialog's preview is one of the windows presented from their image.
start_bg dialog "$QUORVELS" /c
wait_ready "Quorvels Configure"
# The preview: the dialog's 160 x 120 child.
preview_window() {
  preview=$(xwininfo -tree -id "$(window_by_title "Quorvels Configure")" | awk '/ 160x120\+/ {print $1; exit}')
  [[ -n $preview ]]
}
wait_until 10 preview_window || true
[[ -n $preview ]] || fail "no preview window"
info=$(xwininfo -id "$preview")
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
for requests in 0 40000; do
  left=$(uncovered_after "$((preview))" "$requests" "$((x + 10)),$((y + 10))")
  ((left == 0)) || fail "after $requests requests the preview kept $left pixels of a closed window"
  note "after $requests requests the preview repaints what a closed window uncovered"
done
