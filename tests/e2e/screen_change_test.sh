#!/usr/bin/env bash
# The saver covers the screen at every moment the screen changes: it follows a resolution
# change up and down, with its picture drawn over the new area, and a monitor that comes or
# goes gets the saver or a cover. A host's window that is resized (xscreensaver resizes its
# own on a screen change) keeps the picture filling it. Xvfb's screen cannot grow past its start: it starts large
# and switches to a smaller mode first.
source "$(dirname "$0")/lib.sh"
start_x 1920x1080
add_screen_modes 1280x720 1024x768
xrandr --output screen --mode 1280x720
# The desktop in a colour the saver does not draw: any of it that shows is uncovered.
xsetroot -solid "#FF00FF"
mkdir -p "$(dirname "$STORE_FILE")"
printf 'Speed=9\n' >"$STORE_FILE"

start_bg saver "$QUORVELS" /s
wait_until 10 has_window "quorvels Screen Saver" || fail "no saver window"
saver=$(window_by_title "quorvels Screen Saver")

# geometry WINDOW: WxH+X+Y as the server has it.
geometry() {
  local info
  info=$(xwininfo -id "$1")
  printf '%sx%s+%s+%s\n' "$(awk '/Width:/ {print $2}' <<<"$info")" \
    "$(awk '/Height:/ {print $2}' <<<"$info")" "$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")" \
    "$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")"
}
is_at() { [[ $(geometry "$1") == "$2" ]]; }
# The saver's other top-level windows that are shown: its covers.
covers() {
  xwininfo -root -children | awk '/"SCRNSAVE:quorvels": \("quorvels"/ {print $1}'
}
no_covers() { [[ -z $(covers) ]]; }

is_at "$saver" 1280x720+0+0 || fail "the saver is $(geometry "$saver") at 1280x720"

xrandr --output screen --mode 1920x1080
wait_until 5 is_at "$saver" 1920x1080+0+0 || fail "the saver stayed $(geometry "$saver") at 1920x1080"
# No desktop shows, and the picture goes on over the new area.
no_desktop() {
  shot "$E2E_WORK/grown.png"
  desktop=$(colour_count "$E2E_WORK/grown.png" FF00FF)
  ((desktop == 0))
}
wait_until 10 no_desktop || true
((desktop == 0)) || fail "$desktop pixels of the desktop show beside the grown saver"
convert "$E2E_WORK/grown.png" -crop 640x1080+1280+0 +repage "$E2E_WORK/strip_a.png"
end=$((SECONDS + 45))
moved=0
while ((SECONDS <= end && moved <= 100)); do
  sleep 0.5
  shot "$E2E_WORK/later.png"
  convert "$E2E_WORK/later.png" -crop 640x1080+1280+0 +repage "$E2E_WORK/strip_b.png"
  moved=$(differing_pixels "$E2E_WORK/strip_a.png" "$E2E_WORK/strip_b.png")
done
((moved > 100)) || fail "the picture does not go on over the new area ($moved pixels changed)"
note "a screen grown to 1920x1080 is covered and drawn over"

# A second monitor comes: the saver keeps the first, a cover takes the second.
xrandr --setmonitor right 960/254x1080/286+960+0 none >/dev/null
xrandr --setmonitor left 960/254x1080/286+0+0 screen >/dev/null
wait_until 5 is_at "$saver" 960x1080+0+0 || fail "with two monitors the saver is $(geometry "$saver")"
cover=$(covers | head -n1)
[[ -n $cover ]] || fail "no cover over the second monitor"
is_at "$cover" 960x1080+960+0 || fail "the cover is $(geometry "$cover")"
note "a monitor that comes gets a cover"

xrandr --delmonitor right
xrandr --delmonitor left
wait_until 5 is_at "$saver" 1920x1080+0+0 || fail "one monitor again, the saver is $(geometry "$saver")"
wait_until 5 no_covers || fail "the cover of a monitor that went stayed"
note "a monitor that goes takes its cover along"

xrandr --output screen --mode 1024x768
wait_until 5 is_at "$saver" 1024x768+0+0 || fail "the saver stayed $(geometry "$saver") at 1024x768"
note "a screen shrunk to 1024x768 is covered"

xdotool key a
wait_exit "$BG_PID" 5 || fail "the saver did not end on a key"
((EXIT_STATUS == 0)) || fail "exit status $EXIT_STATUS"
expect_quiet saver

# --- --root on the root window: the picture follows the screen ---
start_bg root "$QUORVELS" --root
# The picture is the program's classed window among the root's children.
root_picture() { covers | head -n1; }
has_root_picture() { [[ -n $(root_picture) ]]; }
wait_until 10 has_root_picture || fail "--root put no picture on the root window"
picture=$(root_picture)
wait_until 5 is_at "$picture" 1024x768+0+0 || fail "--root drew $(geometry "$picture") on 1024x768"
xrandr --output screen --mode 1920x1080
wait_until 5 is_at "$picture" 1920x1080+0+0 ||
  fail "--root stayed $(geometry "$picture") on 1920x1080"
note "--root follows the root window to 1920x1080"
kill "$BG_PID"
wait_exit "$BG_PID" 5 || fail "--root did not end on SIGTERM"
expect_quiet root

# --- --window-id: the picture follows its host's window ---
title_window host "Preview Host" 320x240+0+0
start_bg preview "$QUORVELS" --window-id "$WINDOW_ID"
picture_in_host() { xwininfo -tree -id "$WINDOW_ID" | awk '/^ +0x[0-9a-f]+ / {print $1; exit}'; }
has_picture() { [[ -n $(picture_in_host) ]]; }
wait_until 10 has_picture || fail "no picture in the host's window"
picture=$(picture_in_host)
wait_until 5 is_at "$picture" 320x240+0+0 || fail "the picture is $(geometry "$picture") in 320x240"
for size in 640x480 200x150; do
  xdotool windowsize "$WINDOW_ID" "${size%x*}" "${size#*x}"
  wait_until 5 is_at "$picture" "$size+0+0" || fail "the picture stayed $(geometry "$picture") in $size"
  note "the picture follows its host's window to $size"
done
kill "$WINDOW_PID"
wait_exit "$BG_PID" 5 || fail "the preview did not end with its host"
((EXIT_STATUS == 0)) || fail "preview exit status $EXIT_STATUS"
expect_quiet preview
