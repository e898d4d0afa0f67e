#!/usr/bin/env bash
# A saver that stops on an error gives the X server its screen-saver settings back: with the
# settings file made a folder, /s ends with its one line and status 1, the timeout as it was.
source "$(dirname "$0")/lib.sh"
start_x 640x480
xset s 600 300
mkdir -p "$STORE_FILE"

start_bg saver "$QUORVELS" /s
wait_exit "$BG_PID" 10 || fail "the saver did not stop"
((EXIT_STATUS == 1)) || fail "exit status $EXIT_STATUS"
[[ $(wc -l <"$E2E_WORK/saver.err") == 1 ]] || fail "not one line: $(err_of saver)"
grep -q "^quorvels: .*quorvels.ini.*: cannot read: Is a directory$" "$E2E_WORK/saver.err" ||
  fail "stderr: $(err_of saver)"
xset q | grep -q "timeout:  600 " || fail "X screen saver left off: $(xset q | grep timeout)"
note "the error ends the saver and the X screen saver is back at 600 s"
