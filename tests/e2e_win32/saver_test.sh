#!/usr/bin/env bash
# /s under Wine: the saver covers the screen in a window titled "quorvels Screen Saver",
# draws, ends on the fourth mouse move, on a button and on a key (also at speed 9, where it
# pumps between a thousand steps a second), runs only once, and leaves
# the system's screen-saver activation on.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
reset_store
xdotool mousemove 10 10

# --- covers the screen, draws, and the fourth mouse move ends it ---
start_bg saver wine "$SCR" /s
saver=$BG_PID
wait_until 20 has_window "quorvels Screen Saver" || fail "no saver window"
# Wine maps the window a moment after making it.
wait_until 10 viewable "quorvels Screen Saver" || fail "saver window not shown"
info=$(xwininfo -id "$(window_by_title "quorvels Screen Saver")")
grep -q "Absolute upper-left X:  0" <<<"$info" || fail "saver window not at x 0: $info"
grep -q "Absolute upper-left Y:  0" <<<"$info" || fail "saver window not at y 0: $info"
grep -q "Width: 1024" <<<"$info" || fail "saver window not screen wide: $info"
grep -q "Height: 768" <<<"$info" || fail "saver window not screen high: $info"
grep -q "Map State: IsViewable" <<<"$info" || fail "saver window not shown"
note "the saver window covers the screen"

[[ $(probe spi) == "active=0 running=0" ]] || fail "while it runs: $(probe spi)"
note "the system's screen-saver activation is off while it runs"

wait_ready "quorvels Screen Saver"
shot "$E2E_WORK/a.png"
changes_within 10 root "$E2E_WORK/a.png" 100 || fail "the picture did not change ($CHANGED pixels)"
note "the picture changes ($CHANGED pixels)"

# Three moves a person's pace apart, then half a second in which a fourth would end it.
for x in 100 200 300; do
  xdotool mousemove $x $x
  sleep 0.3
done
sleep 0.5
running "$saver" || fail "saver ended after three mouse moves"
note "three mouse moves leave it running"
# The system folds moves that wait in the queue into one: on a loaded machine two of those
# above may have reached the saver as one, and then it takes a move or two more.
ended=0
for x in 400 500 600; do
  xdotool mousemove $x $x
  if wait_exit "$saver" 2; then
    ended=1
    break
  fi
done
((ended)) || wait_exit "$saver" 5 || fail "saver still running after the fourth mouse move"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS"
expect_quiet saver
has_window "quorvels Screen Saver" && fail "the saver window stayed"
[[ $(probe spi) == "active=1 running=0" ]] || fail "after the saver: $(probe spi)"
note "the fourth mouse move ends it with status 0 and the activation is on again"

# --- a key ends it; a second /s while one runs ends at once ---
start_bg saver2 wine "$SCR" /s
saver2=$BG_PID
wait_until 20 has_window "quorvels Screen Saver" || fail "no saver window (second run)"
start_bg second wine "$SCR" /s
wait_exit "$BG_PID" 10 || fail "a second /s kept running"
((EXIT_STATUS == 0)) || fail "second /s exit status $EXIT_STATUS"
[[ $(xdotool search --name "^quorvels Screen Saver\$" | wc -l) -eq 1 ]] || fail "two saver windows"
running "$saver2" || fail "the first saver ended when the second started"
note "a second /s ends at once and leaves the first"
wait_ready "quorvels Screen Saver"
xdotool key a
wait_exit "$saver2" 5 || fail "saver still running after a key"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS after a key"
note "a key ends it"

# --- a mouse button ends it ---
start_bg saver3 wine "$SCR" /s
saver3=$BG_PID
wait_until 20 has_window "quorvels Screen Saver" || fail "no saver window (third run)"
wait_ready "quorvels Screen Saver"
xdotool click 1
wait_exit "$saver3" 5 || fail "saver still running after a click"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS after a click"
note "a mouse button ends it"

# --- at speed 9 (a thousand steps a second, pumped between them) it draws and a key ends it ---
reg_set "$STORE_KEY" Speed REG_SZ 9
start_bg saver4 wine "$SCR" /s
saver4=$BG_PID
wait_until 20 viewable "quorvels Screen Saver" || fail "no saver window at speed 9"
wait_ready "quorvels Screen Saver"
shot "$E2E_WORK/fast.png"
changes_within 5 root "$E2E_WORK/fast.png" 100 || fail "nothing reached the screen at speed 9"
note "at speed 9 the pictures reach the screen ($CHANGED pixels)"
xdotool key a
wait_exit "$saver4" 5 || fail "saver still running after a key at speed 9"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS after a key at speed 9"
note "a key ends it at speed 9"
reset_store
