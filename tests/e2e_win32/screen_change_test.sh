#!/usr/bin/env bash
# /s under Wine follows the screen: a resolution change (made as the display settings make
# it) reaches the saver as WM_DISPLAYCHANGE and its window takes the new size, up and down.
# Xvfb's screen cannot grow past its start: it starts large and switches to a smaller mode
# first.
source "$(dirname "$0")/lib.sh"
start_x 1920x1080
add_screen_modes 1280x720 1024x768
xrandr --output screen --mode 1280x720
reset_store
xdotool mousemove 10 10

start_bg saver wine "$SCR" /s
saver=$BG_PID
wait_until 20 has_window "quorvels Screen Saver" || fail "no saver window"
id=$(window_by_title "quorvels Screen Saver")
size_is() {
  local info
  info=$(xwininfo -id "$id")
  [[ $(awk '/Width:/ {print $2}' <<<"$info")x$(awk '/Height:/ {print $2}' <<<"$info") == "$1" ]]
}
wait_until 5 size_is 1280x720 || fail "the saver is not 1280x720: $(xwininfo -id "$id" | grep -E 'Width|Height')"
for size in 1920x1080 1024x768; do
  probe display "${size%x*}" "${size#*x}" >/dev/null || fail "the display did not change to $size"
  [[ $(probe screen) == "$size" ]] || fail "the screen is $(probe screen), not $size"
  wait_until 10 size_is "$size" ||
    fail "the saver stayed $(xwininfo -id "$id" | grep -E 'Width|Height' | tr -s ' \n' ' ') at $size"
  running "$saver" || fail "the saver ended on the screen change"
  note "the saver follows the screen to $size"
done
xdotool key a
wait_exit "$saver" 10 || fail "saver still running after a key"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS"
