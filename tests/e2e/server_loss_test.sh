#!/usr/bin/env bash
# The X server going away ends every mode with status 1 and one line on stderr that says so.
source "$(dirname "$0")/lib.sh"

# lose_server_under WINDOW-TITLE ARGS...: the program runs in that mode until its server is killed.
lose_server_under() {
  local title=$1
  shift
  start_x 640x480
  local display=$DISPLAY
  start_watched run "$QUORVELS" "$@"
  wait_until 10 has_window "$title" || fail "$*: no window \"$title\""
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
  wait_ended run 10 || fail "$*: still running after its X server went away"
  [[ $ENDED == "exit 1" ]] || fail "$*: ended with $ENDED, not exit 1"
  local expected="quorvels: lost the connection to the X display $display"
  [[ $(err_of run) == "$expected" ]] || fail "$*: stderr was [$(err_of run)], not [$expected]"
  note "$*: status 1 and \"$expected\""
}

lose_server_under "quorvels Screen Saver" /s
lose_server_under "Quorvels Configure" /c
# A host's words: the picture is drawn on the root window, so wait for the program's own
# (hidden) preview window instead.
lose_server_under "quorvels Preview" --root
