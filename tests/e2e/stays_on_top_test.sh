#!/usr/bin/env bash
# The saver stays above every window: a popup mapped over it after it started (a notification
# outside the window manager's hands) goes under it again. One that raises itself whenever it
# is covered does not set off an endless raising of the two.
source "$(dirname "$0")/lib.sh"
start_x 800x600
popup_colour=FF00FF

start_bg saver "$QUORVELS" /s
saver=$BG_PID
wait_until 10 has_window "quorvels Screen Saver" || fail "no saver window"
sleep 0.5
shot "$E2E_WORK/a.png"
changes_within 10 root "$E2E_WORK/a.png" 100 || fail "the picture did not change ($CHANGED pixels)"

popup_hidden() {
  shot "$E2E_WORK/popup.png"
  (($(colour_count "$E2E_WORK/popup.png" "$popup_colour") == 0))
}

# --- a popup mapped over the running saver goes under it ---
title_window popup "Popup" 200x100+300+250 --color "$popup_colour" --override-redirect
popup=$WINDOW_PID
wait_until 20 popup_hidden ||
  fail "the popup still shows over the saver: $(colour_count "$E2E_WORK/popup.png" "$popup_colour") pixels"
running "$saver" || fail "the saver ended"
note "a popup mapped over the saver goes under it"
kill "$popup"
wait "$popup" 2>/dev/null || true

# --- a window that always raises itself: the two take turns, a few times a second at most ---
title_window fighter "Fighter" 200x100+300+250 --color "$popup_colour" --stay-on-top
fighter=$WINDOW_PID
wait_until 10 grep -q raised "$E2E_WORK/fighter.out" || fail "the saver never covered the window"
before=$(grep -c raised "$E2E_WORK/fighter.out")
sleep 2
raises=$(($(grep -c raised "$E2E_WORK/fighter.out") - before))
# Unchecked, the two raise each other thousands of times in two seconds.
((raises <= 20)) || fail "the saver and the window raised each other $raises times in 2 s"
running "$saver" || fail "the saver ended"
note "against a window that raises itself: $raises raises in 2 s"
kill "$fighter"
wait "$fighter" 2>/dev/null || true

xdotool key x
wait_exit "$saver" 10 || fail "saver still running after a key"
((EXIT_STATUS == 0)) || fail "saver exit status after a key: $EXIT_STATUS"
expect_quiet saver
note "a key ends it"
