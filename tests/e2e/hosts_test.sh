#!/usr/bin/env bash
# The command line of X11 screen-saver hosts: the host words in both forms, where they count,
# the setting options (in force, never stored, range-checked), error lines that name what the
# user wrote, the end by a terminating signal, and stderr free of the toolkit's chatter.
source "$(dirname "$0")/lib.sh"
# The toolkit warns about a missing XDG_RUNTIME_DIR; that must not reach stderr.
unset XDG_RUNTIME_DIR

# run_program NAME ARGS...: runs to the end (at most 10 s); status in EXIT_STATUS.
run_program() {
  local name=$1
  shift
  set +e
  timeout 10 "$QUORVELS" "$@" >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err"
  EXIT_STATUS=$?
  set -e
}

# usage_error NAME LINE ARGS...: status 2 and exactly LINE on stderr, with no display needed.
usage_error() {
  local name=$1 line=$2
  shift 2
  DISPLAY= run_program "$name" "$@"
  ((EXIT_STATUS == 2)) || fail "$name: status $EXIT_STATUS, not 2: $(err_of "$name")"
  [[ $(err_of "$name") == "$line" ]] || fail "$name: said '$(err_of "$name")', not '$line'"
}

usage_error speed12 "quorvels: --speed 12: out of range (1 to 9)" --root --speed 12
usage_error grain "quorvels: -min-grain x: not a whole number (1 to 23)" -root -min-grain x
usage_error crossed "quorvels: --min-size 100 is above --max-size 50" \
  --root --min-size 100 --max-size 50
usage_error alone "quorvels: the setting options need --root or --window-id ID" --speed 9
usage_error unknown "quorvels: -fps: unknown option (see --help)" --root -fps
usage_error noid "quorvels: --window-id needs a window id" --window-id
usage_error badid "quorvels: -window-id 12abc: not a window id (decimal, or hexadecimal after 0x)" \
  -window-id 12abc
note "bad host words and option values: one line naming them, status 2"

start_x 640x480
STORE_DIR=$(dirname "$STORE_FILE")

# --- the options run, and the store is neither created nor written ---
shot "$E2E_WORK/o0.png"
start_watched opts "$QUORVELS" --root --speed 9 --min-size 4
opts=$BG_PID
changes_within 10 root "$E2E_WORK/o0.png" 100 || fail "--root --speed 9: nothing drawn: $(err_of opts)"
shot "$E2E_WORK/o1.png"
changes_within 10 root "$E2E_WORK/o1.png" 100 || fail "--root --speed 9: the screen did not change"
running "$opts" || fail "--root --speed 9 --min-size 4 ended early: $(err_of opts)"
kill -INT "$opts"
wait_ended opts 5 || fail "SIGINT did not end it"
[[ $ENDED == "signal 2" ]] || fail "after SIGINT it ended by $ENDED"
expect_quiet opts
[[ ! -e $STORE_DIR ]] || fail "a run with options created the store: $(ls -R "$STORE_DIR")"
note "--root --speed 9 --min-size 4 draws, writes no store, and SIGINT ends it by the signal"

# A stored file stays byte for byte as it was, also with a value the options replace.
mkdir -p "$STORE_DIR"
printf 'Speed=3\nMinSize=20\nMaxSize=30\n' >"$STORE_FILE"
cp "$STORE_FILE" "$E2E_WORK/store.before"
start_watched opts2 "$QUORVELS" -speed 9 -root -max-size 10
wait_until 10 has_window "quorvels Preview" || fail "-speed 9 -root -max-size 10 did not start: $(err_of opts2)"
running "$BG_PID" || fail "-speed 9 -root -max-size 10 ended early: $(err_of opts2)"
kill -HUP "$BG_PID"
wait_ended opts2 5 || fail "SIGHUP did not end it"
[[ $ENDED == "signal 1" ]] || fail "after SIGHUP it ended by $ENDED"
expect_quiet opts2
cmp -s "$STORE_FILE" "$E2E_WORK/store.before" || fail "the store changed: $(cat "$STORE_FILE")"
note "one-dash options in any order leave the stored file as it was; SIGHUP ends it by the signal"

# --- the window id wins over --root, and names the window in its error ---
title_window host "Preview Host" 200x150+50+50 --color 336699
start_watched both "$QUORVELS" --root --window-id "$(printf 0x%x "$WINDOW_ID")"
wait_until 10 painted "$WINDOW_ID" || fail "--root --window-id: nothing drawn in the window"
kill -TERM "$BG_PID"
wait_ended both 5 || fail "SIGTERM did not end --root --window-id"
[[ $ENDED == "signal 15" ]] || fail "after SIGTERM it ended by $ENDED"
expect_quiet both
note "--root --window-id ID draws into the window"

run_program gone -window-id 0x12345
((EXIT_STATUS == 0)) || fail "a window that is gone: status $EXIT_STATUS"
[[ $(err_of gone) == "quorvels: -window-id 0x12345: window 0x12345 does not exist; no preview drawn" ]] ||
  fail "a missing window: $(err_of gone)"
note "a missing window is named as the switch gave it"

# --- after a Windows switch the host words are the switch's rest ---
start_bg saver "$QUORVELS" /s -root
wait_until 10 has_window "quorvels Screen Saver" || fail "/s -root started no saver"
xdotool mousedown 1 mouseup 1
wait_exit "$BG_PID" 5 || fail "/s -root: the saver did not close on a click"
((EXIT_STATUS == 0)) || fail "/s -root: status $EXIT_STATUS"
start_watched dialog "$QUORVELS" /c -root
wait_until 10 has_window "Quorvels Configure" || fail "/c -root opened no dialog"
kill -TERM "$BG_PID"
wait_ended dialog 5 || fail "/c -root: SIGTERM did not end the dialog"
[[ $ENDED == "signal 15" ]] || fail "/c -root: after SIGTERM the dialog ended by $ENDED"
run_program other /x -root
((EXIT_STATUS == 0)) || fail "/x -root: status $EXIT_STATUS"
[[ ! -s $E2E_WORK/other.err ]] || fail "/x -root wrote: $(err_of other)"
run_program dash -s
((EXIT_STATUS == 0)) && [[ ! -s $E2E_WORK/dash.err ]] || fail "-s: status $EXIT_STATUS, $(err_of dash)"
note "/s -root is the saver, /c -root the dialog, /x -root and -s end silently"
expect_quiet saver
expect_quiet dialog
note "nothing on stderr without XDG_RUNTIME_DIR"
