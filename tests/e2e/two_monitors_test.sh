#!/usr/bin/env bash
# Two monitors side by side, joined by Xinerama (1024x768 at 0,0 and 800x600 at 1024,0): the
# saver draws on the first and covers the second in black, hides the cursor on both, and
# input on the second ends it; the covers go with the saver. Xvfb lays every screen of a
# Xinerama display at 0,0, so the two monitors are an Xephyr's, shown inside the private Xvfb.
source "$(dirname "$0")/lib.sh"
needs xserver-xephyr Xephyr
start_x 1900x800

# A nested X server with the two screens; DISPLAY names it from here on.
fd_file=$E2E_WORK/xephyr.displayfd
: >"$fd_file"
Xephyr +xinerama -origin 0,0 -screen 1024x768 -origin 1024,0 -screen 800x600 -nolisten tcp \
  -noreset -displayfd 3 3>"$fd_file" >"$E2E_WORK/xephyr.log" 2>&1 &
E2E_PIDS+=("$!")
wait_until 10 test -s "$fd_file" || { cat "$E2E_WORK/xephyr.log" >&2; fail "Xephyr did not start"; }
export DISPLAY=:$(head -n1 "$fd_file")
heads=$(xdpyinfo -ext XINERAMA | grep "head #")
grep -q "head #0: 1024x768 @ 0,0" <<<"$heads" && grep -q "head #1: 800x600 @ 1024,0" <<<"$heads" ||
  fail "not two monitors side by side: $heads"

# Desktop content on the second monitor, to be hidden by the saver.
title_window desk "Desktop Content" 500x400+1150+100 --color 33cc33
desk_pixels() { colour_count "$1" 33cc33; }
desk_shows() {
  shot "$E2E_WORK/desk.png"
  (($(desk_pixels "$E2E_WORK/desk.png") > 0))
}
wait_until 5 desk_shows || fail "the test window does not show on the second monitor"
second=800x600+1024+0
first=1024x768+0+0

# count_other FILE GEOMETRY COLOUR: pixels within the crop that are not that colour.
count_other() {
  convert "$1" -crop "$2" +repage -alpha off -fill white +opaque "#$3" -fill black -opaque "#$3" \
    -format "%[fx:round(mean*w*h)]" info:
}

# The cover's window, if any: a window of ours exactly over the second monitor.
cover_windows() {
  xwininfo -root -children | grep '"SCRNSAVE:quorvels")  800x600+1024+0' || true
}
has_cover() { [[ -n $(cover_windows) ]]; }
cursor_blank() { [[ $("$CURSOR_PROBE") == blank ]]; }

# --- both monitors covered, the cursor hidden on both, moves on the second end it ---
start_bg saver "$QUORVELS" /s
saver=$BG_PID
wait_ready "quorvels Screen Saver"
# both_drawn: the second monitor black, more than half of the first lit by the picture.
both_drawn() {
  shot "$E2E_WORK/both.png"
  lit=$(count_other "$E2E_WORK/both.png" "$second" 000000)
  picture=$(count_other "$E2E_WORK/both.png" "$first" 000000)
  ((lit == 0 && picture > 1024 * 768 / 2))
}
wait_until 10 both_drawn || true
((lit == 0)) || fail "$lit pixels of the second monitor are not black"
((picture > 1024 * 768 / 2)) || fail "no picture on the first monitor ($picture lit pixels)"
note "the first monitor has the picture, the second is all black"

# A popup mapped later over the second monitor goes under its cover.
title_window popup "Popup" 200x100+1300+250 --color FF00FF --override-redirect
popup=$WINDOW_PID
second_black() {
  shot "$E2E_WORK/popup.png"
  (($(count_other "$E2E_WORK/popup.png" "$second" 000000) == 0))
}
wait_until 20 second_black ||
  fail "the popup shows over the cover: $(count_other "$E2E_WORK/popup.png" "$second" 000000) pixels"
kill "$popup"
wait "$popup" 2>/dev/null || true
note "a popup mapped over the second monitor goes under its cover"

wait_until 10 cursor_blank || fail "the cursor shows on the first monitor"
xdotool mousemove 1400 300
wait_until 10 cursor_blank || fail "the cursor shows on the second monitor"
note "the cursor is hidden on both monitors"

# Moves a person's pace apart.
for x in 1500 1600; do
  xdotool mousemove $x 300
  sleep 0.3
done
running "$saver" || fail "three moves on the second monitor ended the saver"
xdotool mousemove 1700 300
wait_exit "$saver" 5 || fail "the fourth move, on the second monitor, left the saver running"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS"
expect_quiet saver
note "moves on the second monitor count: the fourth ends the saver"
desk_shows || fail "the second monitor stays covered"
note "the cover went with the saver"

# --- a click on the second monitor ends it at once ---
start_bg click "$QUORVELS" /s
saver=$BG_PID
wait_ready "quorvels Screen Saver"
wait_until 10 has_cover || fail "no cover on the second monitor (click)"
xdotool mousemove 1300 200 click 1
wait_exit "$saver" 5 || fail "a click on the second monitor left the saver running"
expect_quiet click
note "a click on the second monitor ends the saver"

# --- a Test run from the dialog covers both, and its cover closes while the dialog stays ---
start_bg dialog "$QUORVELS" /c
dialog=$BG_PID
wait_ready "Quorvels Configure"
dialog_id=$(window_by_title "Quorvels Configure")
shot "$E2E_WORK/dialog.png"
(($(desk_pixels "$E2E_WORK/dialog.png") > 0)) || fail "the dialog covered the second monitor"
[[ -z $(cover_windows) ]] || fail "the dialog made a cover: $(cover_windows)"
# Test: 4440,1020 twips, 65 x 25 pixels at 296,68 of the client area.
xdotool mousemove --window "$dialog_id" 328 80 click 1
wait_until 10 has_window "quorvels Screen Saver" || fail "Test started no saver"
test_covers() {
  shot "$E2E_WORK/test.png"
  lit=$(count_other "$E2E_WORK/test.png" "$second" 000000)
  ((lit == 0)) && has_cover
}
wait_until 10 test_covers || true
((lit == 0)) || fail "the Test run left $lit pixels of the second monitor lit"
[[ -n $(cover_windows) ]] || fail "no cover window found during the Test run"
wait_ready "quorvels Screen Saver"
xdotool key x
wait_until 10 bash -c '! xdotool search --name "^quorvels Screen Saver$"' || fail "Test saver stayed"
uncovered() { desk_shows && ! has_cover; }
wait_until 10 uncovered || true
running "$dialog" || fail "the dialog ended with its Test run"
desk_shows || fail "the Test run's cover stayed on the second monitor"
[[ -z $(cover_windows) ]] || fail "the Test run's cover window is left: $(cover_windows)"
note "a Test run covers the second monitor and its cover closes with it"
kill "$dialog"
wait_exit "$dialog" 5 || fail "the dialog ignored SIGTERM"

# --- the preview leaves the second monitor alone ---
title_window host "Preview Host" 320x240+1200+300 --color 336699
start_bg preview "$QUORVELS" /p "$WINDOW_ID"
wait_until 10 painted "$WINDOW_ID" || fail "the preview drew nothing"
desk_shows || fail "the preview covered the second monitor"
[[ -z $(cover_windows) ]] || fail "the preview made a cover: $(cover_windows)"
kill "$WINDOW_PID"
wait_exit "$BG_PID" 5 || fail "the preview did not end"
expect_quiet preview
note "the preview covers nothing"

# --- -root draws on the root window and covers nothing ---
shot "$E2E_WORK/before_root.png"
start_bg root "$QUORVELS" -root
root_run=$BG_PID
changes_within 10 root "$E2E_WORK/before_root.png" 100 || fail "-root drew nothing"
running "$root_run" || fail "-root ended by itself"
[[ -z $(cover_windows) ]] || fail "-root made a cover: $(cover_windows)"
kill -TERM "$root_run"
wait_exit "$root_run" 5 || fail "-root ignored SIGTERM"
note "-root covers nothing"
