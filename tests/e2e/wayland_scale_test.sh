#!/usr/bin/env bash
# The saver covers the whole output at every scale on headless sway, at the output's device
# pixels as grim reads them: the fractional scales 1.25, 1.5 and 1.75 (which sway 1.7 tells
# clients as 2), both when the saver starts at that scale and when the scale changes while it
# runs; and the integer scales 1 to 3 at 1280x720, 2560x1440 and 3840x2160, covered and sharp
# (drawn at device pixels, not enlarged by the compositor).
source "$(dirname "$0")/wayland_lib.sh"
printf 'Speed=9\n' >"$STORE_FILE"
DESKTOP=FF00FF
start_sway "output HEADLESS-1 resolution 1280x720 bg #$DESKTOP solid_color"

# set_output MODE SCALE: the output at that mode and scale, once sway reports both.
set_output() {
  as_user swaymsg output HEADLESS-1 resolution "$1" scale "$2" >/dev/null
  local w=${1%x*} h=${1#*x}
  shows_mode() {
    local state
    state=$(as_user swaymsg -t get_outputs -r | tr -d ' \n')
    grep -qE "\"scale\":${2//./\\.}(\\.0)?[,}]" <<<"$state" &&
      grep -q "\"current_mode\":{\"width\":$w,\"height\":$h," <<<"$state"
  }
  wait_until 10 shows_mode "$@" || fail "sway did not take mode $1 at scale $2"
}

# desktop_left FILE: how many of the screenshot's pixels show the desktop.
desktop_left() { "$PNG_PROBE" count "$OUT/$1" "$DESKTOP"; }
# covered: true once a screenshot of the output (at its device pixels, which sway rounds to
# whole logical pixels: 1280x719 at 1.75) shows no desktop.
covered() {
  shot HEADLESS-1 cover.png
  (($(desktop_left cover.png) == 0))
}
# sharp SCALE: the picture is not enlarged SCALE times (or twice, at scale 1).
sharp() {
  local n=$1
  ((n < 2)) && n=2
  shot HEADLESS-1 sharp.png
  MIXED=$("$PNG_PROBE" blocks "$OUT/sharp.png" "$n")
  ((MIXED > 100))
}
desktop_shown() {
  shot HEADLESS-1 desktop.png
  (($(desktop_left desktop.png) == $("$PNG_PROBE" pixels "$OUT/desktop.png")))
}
wait_until 10 desktop_shown || fail "the desktop is not #$DESKTOP before the saver"

start_saver() {
  start_bg "saver$1" "$QUORVELS" /s
  SAVER=$BG_PID
}
stop_saver() {
  kill "$SAVER"
  wait "$SAVER" 2>/dev/null || true
}

# --- the saver started at each scale ---
for c in "1280x720 1.25" "1280x720 1.5" "1280x720 1.75" \
  "1280x720 1" "1280x720 2" "1280x720 3" "2560x1440 1" "2560x1440 2" "2560x1440 3" \
  "3840x2160 1" "3840x2160 2" "3840x2160 3"; do
  read -r mode scale <<<"$c"
  set_output "$mode" "$scale"
  start_saver "_${mode}_$scale"
  if ! wait_until 20 covered; then
    fail "started at $mode scale $scale: $(desktop_left cover.png) of $("$PNG_PROBE" pixels "$OUT/cover.png") pixels show the desktop ($("$PNG_PROBE" size "$OUT/cover.png") shot)"
  fi
  running "$SAVER" || fail "the saver ended at $mode scale $scale"
  if [[ $scale != *.* ]]; then
    wait_until 10 sharp "$scale" || fail "$mode scale $scale: enlarged by the compositor ($MIXED mixed ${scale}x$scale blocks)"
    note "started at $mode scale $scale: covered, drawn at device pixels ($MIXED mixed blocks)"
  else
    note "started at $mode scale $scale: covered"
  fi
  stop_saver
done

# --- the scale changed while the saver runs ---
set_output 1280x720 1
start_saver _changing
wait_until 20 covered || fail "at scale 1: $(desktop_left cover.png) desktop pixels"
for scale in 1.5 1.25 2 1.75 1; do
  set_output 1280x720 "$scale"
  wait_until 20 covered ||
    fail "changed to scale $scale while running: $(desktop_left cover.png) pixels show the desktop"
  running "$SAVER" || fail "the saver ended when the scale changed to $scale"
  note "changed to scale $scale while running: covered"
done
wait_until 10 sharp 1 || fail "back at scale 1: not drawn at device pixels"
stop_saver
