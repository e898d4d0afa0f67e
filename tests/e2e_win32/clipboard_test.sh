#!/usr/bin/env bash
# Ctrl, then K in the saver under Wine leaves the screen's picture on the clipboard as a bitmap
# (CF_BITMAP), pixel for pixel, and keeps the saver running. Text already there stays beside
# the first picture; a bitmap already there is emptied first, and with it the text.
source "$(dirname "$0")/lib.sh"
start_x 640x480
reset_store
xdotool mousemove 10 10

probe set-text "kept text" >/dev/null
[[ $(probe formats) == "has-bitmap=0 has-text=1" ]] || fail "set-up: $(probe formats)"

start_bg saver wine "$SCR" /s
saver=$BG_PID
wait_until 20 has_window "quorvels Screen Saver" || fail "no saver window"
wait_ready "quorvels Screen Saver"
xdotool keydown ctrl key k keyup ctrl
shot "$E2E_WORK/screen.png"
formats_are() { [[ $(probe formats) == "$1" ]]; }
wait_until 10 formats_are "has-bitmap=1 has-text=1" || fail "after the copy: $(probe formats)"
running "$saver" || fail "the saver ended on Ctrl, K"
note "Ctrl, K puts a bitmap on the clipboard beside the text and keeps the saver running"

[[ $(probe clipboard "$(wine_path "$E2E_WORK/clip.ppm")") == 640x480 ]] ||
  fail "the clipboard's bitmap is not screen sized"
# A picture with something drawn on it, so that the comparison means something.
colours=$(identify -format %k "$E2E_WORK/clip.ppm")
((colours > 2)) || fail "the clipboard's picture has only $colours colours"
# The copy was taken at the key, the screenshot a moment later: the sweep may have moved on a
# little, never far.
diff=$(differing_pixels "$E2E_WORK/clip.ppm" "$E2E_WORK/screen.png")
((diff < 640 * 480 / 20)) || fail "the clipboard's picture is not the screen's ($diff pixels differ)"
note "the clipboard's bitmap is the screen's picture ($diff of 307200 pixels moved on since)"

# A second copy: the bitmap there is emptied first, so the text goes with it. Keys come at a
# person's pace.
sleep 0.6
xdotool keydown ctrl key k keyup ctrl
wait_until 10 formats_are "has-bitmap=1 has-text=0" || fail "after the second copy: $(probe formats)"
running "$saver" || fail "the saver ended on the second Ctrl, K"
note "a bitmap already there is emptied before the next copy"

xdotool key a
wait_exit "$saver" 5 || fail "saver still running after a key"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS"
[[ $(probe clipboard "$(wine_path "$E2E_WORK/after.ppm")") == 640x480 ]] ||
  fail "the picture left the clipboard with the saver"
note "the picture stays on the clipboard after the saver has ended"
