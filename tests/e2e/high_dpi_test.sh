#!/usr/bin/env bash
# On a high-DPI screen (192 DPI, and a user's Qt scale factor set) one picture pixel is still
# one device pixel: the saver covers the screen exactly and the preview exactly its host.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
echo "Xft.dpi: 192" | xrdb -merge
export QT_SCALE_FACTOR=2

start_bg saver "$QUORVELS" /s
wait_until 10 has_window "quorvels Screen Saver" || fail "no saver window"
id=$(window_by_title "quorvels Screen Saver")
info=$(xwininfo -id "$id")
grep -q "Width: 1024" <<<"$info" && grep -q "Height: 768" <<<"$info" ||
  fail "saver window is not the screen's size: $info"
wait_ready "quorvels Screen Saver"
xdotool key x
wait_exit "$BG_PID" 5 || fail "saver did not end"
expect_quiet saver
note "the saver covers the 1024x768 screen at 192 DPI"

title_window host "Preview Host" 320x240+100+100 --color 336699
start_bg preview "$QUORVELS" /p "$WINDOW_ID"
host_covered() {
  shot "$E2E_WORK/host.png" "$WINDOW_ID"
  uncovered=$(colour_count "$E2E_WORK/host.png" 336699)
  ((uncovered < 50))
}
wait_until 10 host_covered || true
((uncovered < 50)) || fail "$uncovered host pixels not covered at 192 DPI"
kill "$WINDOW_PID"
wait_exit "$BG_PID" 5 || fail "preview did not end"
expect_quiet preview
note "the preview covers its 320x240 host exactly at 192 DPI"
