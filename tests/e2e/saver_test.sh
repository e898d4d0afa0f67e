#!/usr/bin/env bash
# The full-screen saver on an X server: it covers the screen, draws, stops on the fourth
# pointer move or on a key, runs only once, and gives the server's own screen saver back.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
xset s 600 300
[[ $("$CURSOR_PROBE") == visible ]] || fail "no cursor before the saver"

# --- covers the screen, draws, and four pointer moves end it ---
start_bg saver "$QUORVELS" /s
saver=$BG_PID
wait_ready "quorvels Screen Saver"
id=$(window_by_title "quorvels Screen Saver")
info=$(xwininfo -id "$id")
grep -q "Absolute upper-left X:  0" <<<"$info" || fail "saver window not at x 0: $info"
grep -q "Absolute upper-left Y:  0" <<<"$info" || fail "saver window not at y 0"
grep -q "Width: 1024" <<<"$info" || fail "saver window not screen wide: $info"
grep -q "Height: 768" <<<"$info" || fail "saver window not screen high"
grep -q "Map State: IsViewable" <<<"$info" || fail "saver window not shown"
xprop -id "$id" WM_CLASS | grep -q '"SCRNSAVE:quorvels"' || fail "WM_CLASS lacks the application name"
note "saver window covers the screen"

x_saver_off() { xset q | grep -q "timeout:  0 "; }
wait_until 10 x_saver_off || fail "X screen saver still active while the saver runs: $(xset q | grep timeout)"
note "X screen saver off while the saver runs"

cursor_blank() { [[ $("$CURSOR_PROBE") == blank ]]; }
wait_until 10 cursor_blank || fail "the cursor shows over the saver"
note "the cursor is hidden over the saver"

shot "$E2E_WORK/a.png"
changes_within 10 root "$E2E_WORK/a.png" 100 || fail "the picture did not change ($CHANGED pixels)"
note "the picture changes ($CHANGED pixels)"

for x in 100 200 300; do
  xdotool mousemove $x $x
  sleep 0.3
done
running "$saver" || fail "saver ended after three pointer moves"
note "three pointer moves leave it running"
xdotool mousemove 400 400
wait_exit "$saver" 5 || fail "saver still running after the fourth pointer move"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS"
expect_quiet saver
note "the fourth pointer move ends it with status 0"
[[ $("$CURSOR_PROBE") == visible ]] || fail "no cursor after the saver"

xset q | grep -q "timeout:  600 " || fail "X screen saver not restored: $(xset q | grep timeout)"
note "X screen saver settings restored"

# --- a key ends it; a second /s while one runs ends at once ---
start_bg saver2 "$QUORVELS" /s
saver2=$BG_PID
wait_until 10 has_window "quorvels Screen Saver" || fail "no saver window (second run)"
start_bg second "$QUORVELS" /s
second=$BG_PID
wait_exit "$second" 5 || fail "a second /s kept running"
((EXIT_STATUS == 0)) || fail "second /s exit status $EXIT_STATUS"
[[ $(xdotool search --name "^quorvels Screen Saver\$" | wc -l) -eq 1 ]] || fail "two saver windows"
running "$saver2" || fail "the first saver ended when the second started"
note "a second /s ends at once and leaves the first"

wait_ready "quorvels Screen Saver"
xdotool key x
wait_exit "$saver2" 5 || fail "saver still running after a key"
((EXIT_STATUS == 0)) || fail "saver exit status after a key: $EXIT_STATUS"
expect_quiet saver2
note "a key ends it"

# --- a terminated saver also restores the X screen saver ---
start_watched saver3 "$QUORVELS" /s
saver3=$BG_PID
wait_until 10 has_window "quorvels Screen Saver" || fail "no saver window (third run)"
kill -TERM "$saver3"
wait_ended saver3 5 || fail "saver ignored SIGTERM"
[[ $ENDED == "signal 15" ]] || fail "after SIGTERM the saver ended by $ENDED, not by the signal"
xset q | grep -q "timeout:  600 " || fail "X screen saver not restored after SIGTERM"
expect_quiet saver3
note "SIGTERM unloads the saver cleanly, then ends it by the signal"
