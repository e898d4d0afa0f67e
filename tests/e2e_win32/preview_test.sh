#!/usr/bin/env bash
# /p N under Wine: the preview puts a child window into the host's window N, covering exactly
# its client area, and ends with status 0 when the host destroys that window. A number that
# names no window ends at once with one line; one that is no number is an error.
#
# Wine draws no window into a window of another process (its drawing goes nowhere), so the
# picture itself cannot be seen here; the child window, its place and its life can.
source "$(dirname "$0")/lib.sh"
start_x 800x600
reset_store

host_window host "Preview Host" 100 100 300 250
host=$WINDOW_NUMBER
start_bg preview wine "$SCR" /p "$host"
preview=$BG_PID
has_child() { probe children "$host" | grep -q '^child '; }
wait_until 20 has_child || fail "no child window in the host"
children=$(probe children "$host")
read -r _ cw ch < <(grep '^client ' <<<"$children")
[[ $(grep -c '^child ' <<<"$children") == 1 ]] || fail "not one child: $children"
grep -q "^child [0-9-]* 0 0 $cw $ch visible=1\$" <<<"$children" ||
  fail "the child does not cover the client area ${cw}x$ch: $children"
note "the preview's child window covers the host's client area (${cw}x$ch) exactly"
[[ $(probe find "quorvels Preview") != 0 ]] || fail "no hidden \"quorvels Preview\" window"
has_window "quorvels Preview" && [[ $(xwininfo -id "$(window_by_title "quorvels Preview")" | awk '/Map State/ {print $3}') == IsViewable ]] &&
  fail "the preview's own window is shown"
note "the hidden preview window carries the title \"quorvels Preview\""

# A second in which it would end on its own, were it to.
sleep 1
running "$preview" || fail "the preview ended on its own"
touch "$E2E_WORK/host.stop"
wait_exit "$preview" 10 || fail "the preview did not end with the host's window"
((EXIT_STATUS == 0)) || fail "preview exit status $EXIT_STATUS"
expect_quiet preview
running "$WINDOW_PID" || fail "the host process ended before the preview did"
note "the preview ends with status 0 when the host destroys its window"

# --- a window number that names no window ---
start_bg gone wine "$SCR" /p 12345678
wait_exit "$BG_PID" 10 || fail "/p with a window that does not exist kept running"
((EXIT_STATUS == 0)) || fail "/p with a missing window: status $EXIT_STATUS"
grep -q "quorvels: /p: window 12345678 does not exist" "$E2E_WORK/gone.err" ||
  fail "no line on stderr for the missing window: $(cat "$E2E_WORK/gone.err")"
note "a window that does not exist ends /p with one line and status 0"

# --- a window number that is no number: an error, shown in a box as well ---
start_bg bad wine "$SCR" /p abc
close_error_box 30 || fail "no error box for /p abc"
wait_exit "$BG_PID" 10 || fail "/p abc kept running after its error box"
((EXIT_STATUS == 1)) || fail "/p abc: status $EXIT_STATUS"
[[ $(grep -c . "$E2E_WORK/bad.err") == 1 ]] && grep -q '^quorvels: /p: ' "$E2E_WORK/bad.err" ||
  fail "not one error line for /p abc: $(cat "$E2E_WORK/bad.err")"
note "a window number that is no number is an error: a box, one line on stderr, status 1"
