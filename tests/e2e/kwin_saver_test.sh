#!/usr/bin/env bash
# The saver on KWin 5.27 with two outputs: it comes up through the layer shell over both,
# above the windows on each (a full-screen one on the second) and a swaynag bar on the top
# layer, draws on the first, ends on a key and on a button of KWin's fake
# input, and leaves the windows as they were; a window that maps over it takes the keyboard
# (KWin gives it a new window even over the layer shell), and the saver, deactivated, ends.
source "$(dirname "$0")/kwin_lib.sh"
start_kwin 2 1920 1080
WINDOW_COLOUR=336699
declare -A WINDOW_PIXELS=([Virtual-0]=$((160 * 120)) [Virtual-1]=$((1920 * 1080)))

colour_on() { "$PNG_PROBE" count "$OUT/$2" "$WINDOW_COLOUR"; }
# window_shows OUTPUT: true when the probe's window shows whole on that output.
window_shows() {
  kwin_shot "$1" "window-$1.png" && (($(colour_on "$1" "window-$1.png") == WINDOW_PIXELS[$1]))
}
# covered OUTPUT: true when none of the window's colour shows on that output.
covered() { kwin_shot "$1" "covered-$1.png" && (($(colour_on "$1" "covered-$1.png") == 0)); }
# bar_covered: the bar's colour is (nearly) gone from the first output's top rows.
bar_covered() {
  kwin_shot Virtual-0 bar.png &&
    (($("$PNG_PROBE" count "$OUT/bar.png" "$NAG" 0 0 1920 40) < NAG_PIXELS / 100))
}

# A window on each output, full-screen on the second: KWin places a new window on the output
# under the pointer.
kwin_move_to 960 540
start_bg window-0 "$IDLE_PROBE" window
wait_until 30 window_shows Virtual-0 || fail "the window on the first output does not show"
kwin_move_to 2880 540
start_bg window-1 "$IDLE_PROBE" window fullscreen
wait_until 30 window_shows Virtual-1 || fail "the full-screen window on the second output does not show"
note "a window shows on the first output, a full-screen one on the second"

# A bar on the top layer of the first output, which the saver must cover too.
start_bg nag swaynag -o Virtual-0 -m "A message on the top layer"
nag_seen() {
  kwin_shot Virtual-0 nag.png
  NAG=$("$PNG_PROBE" pixel "$OUT/nag.png" 4 4)
  [[ $NAG != 000000 ]] && (($("$PNG_PROBE" count "$OUT/nag.png" "$NAG" 0 0 1920 40) > 1920 * 20))
}
wait_until 30 nag_seen || fail "the swaynag bar did not show: $(err_of nag)"
NAG_PIXELS=$("$PNG_PROBE" count "$OUT/nag.png" "$NAG" 0 0 1920 40)
note "swaynag shows its bar on the top layer ($NAG_PIXELS pixels of #$NAG in the top 40 rows)"

# run_saver NAME: the saver started, covering both outputs and drawing on the first; its pid
# in SAVER.
run_saver() {
  start_bg "$1" "$QUORVELS" /s
  SAVER=$BG_PID
  wait_until 30 covered Virtual-0 || fail "$1: the saver does not cover the first output: $(err_of "$1")"
  wait_until 30 covered Virtual-1 || fail "$1: the saver does not cover the second output"
  wait_until 30 bar_covered || fail "$1: the top layer's bar stays visible over the saver"
  running "$SAVER" || fail "$1: the saver ended by itself: $(err_of "$1")"
  # The picture goes on the first output, which changes as it is drawn.
  local end=$((SECONDS + 30)) drawn=
  kwin_shot Virtual-0 draw-a.png
  while ((SECONDS <= end)) && [[ -z $drawn ]]; do
    sleep 0.3
    kwin_shot Virtual-0 draw-b.png
    (($("$PNG_PROBE" differ "$OUT/draw-a.png" "$OUT/draw-b.png") > 0)) && drawn=yes
  done
  [[ -n $drawn ]] || fail "$1: the saver draws nothing on the first output"
}

run_saver key
note "the saver covers both outputs above their windows and the top layer's bar, and draws on the first"
kwin_key "$KEY_A"
wait_exit "$SAVER" 15 || fail "a key of the fake input did not end the saver"
((EXIT_STATUS == 0)) || fail "the saver ended on a key with status $EXIT_STATUS: $(err_of key)"
wait_until 30 window_shows Virtual-0 || fail "the first output's window does not show again"
wait_until 30 window_shows Virtual-1 || fail "the second output's window does not show again"
note "a key ends the saver, and both windows show again"

run_saver click
kwin_click
wait_exit "$SAVER" 15 || fail "a button of the fake input did not end the saver"
((EXIT_STATUS == 0)) || fail "the saver ended on a button with status $EXIT_STATUS: $(err_of click)"
note "a button ends the saver"

# KWin gives the keyboard to a window that maps while the saver runs: keys no longer reach the
# saver, which must then end as a deactivated saver does.
run_saver mapped
start_bg mapped-window "$IDLE_PROBE" window
wait_until 30 grep -qx shown "$OUT/mapped-window.out" ||
  fail "the window mapped over the saver did not show: $(err_of mapped-window)"
wait_exit "$SAVER" 15 || fail "the saver runs on after a window that mapped took the keyboard"
((EXIT_STATUS == 0)) || fail "the saver ended on losing the keyboard with status $EXIT_STATUS: $(err_of mapped)"
note "a window that maps over the saver takes the keyboard, and the saver ends"
