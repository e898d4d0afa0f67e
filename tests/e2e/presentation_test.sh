#!/usr/bin/env bash
# The picture windows show their picture straight from the program's own image: from X shared
# memory where the server offers it, by sending the pixels where it does not (no MIT-SHM, or
# a display reached over TCP). Either way the saver draws, says nothing on stderr, and
# repaints what another window uncovers.
source "$(dirname "$0")/lib.sh"

# start_server WIDTHxHEIGHT PREFIX XVFB_ARGS...: like start_x, with the server's arguments
# and a display name prefix (a host name for TCP).
start_server() {
  local size=$1 prefix=$2
  shift 2
  local fd_file=$E2E_WORK/displayfd
  : >"$fd_file"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset "$@" 3>"$fd_file" >"$E2E_WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  wait_until 10 test -s "$fd_file" || fail "Xvfb did not start"
  export DISPLAY=$prefix:$(head -n1 "$fd_file")
}

stop_server() {
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}

# check_saver NAME: draws, repaints an uncovered part, ends on a key, quietly.
check_saver() {
  local name=$1
  start_bg "$name" "$QUORVELS" /s
  local saver=$BG_PID
  wait_ready "quorvels Screen Saver"
  shot "$E2E_WORK/$name-a.png"
  changes_within 10 root "$E2E_WORK/$name-a.png" 100 || fail "$name: the picture did not change"
  note "$name: the saver draws ($CHANGED pixels changed)"

  # A window of a colour the saver never shows whole, mapped above it: the saver comes back
  # on top and repaints what the window covered.
  title_window "$name-cover" cover 200x150+40+30 --color 00ff01
  cover_gone() {
    shot "$E2E_WORK/$name-uncovered.png"
    (($(colour_count "$E2E_WORK/$name-uncovered.png" 00ff01) == 0))
  }
  wait_until 20 cover_gone ||
    fail "$name: $(colour_count "$E2E_WORK/$name-uncovered.png" 00ff01) pixels of the window above stay"
  kill "$WINDOW_PID"
  wait "$WINDOW_PID" 2>/dev/null || true
  note "$name: over a window mapped above it again, what that window covered repainted"

  xdotool key x
  wait_exit "$saver" 5 || fail "$name: saver still running after a key"
  ((EXIT_STATUS == 0)) || fail "$name: exit status $EXIT_STATUS"
  expect_quiet "$name"
  note "$name: a key ends it, nothing on stderr"
}

start_server 640x480 "" -nolisten tcp
grep -q MIT-SHM <<<"$(xdpyinfo)" || fail "the server lacks MIT-SHM"
check_saver shared
stop_server

start_server 640x480 "" -nolisten tcp -extension MIT-SHM
! grep -q MIT-SHM <<<"$(xdpyinfo)" || fail "MIT-SHM still there"
check_saver sent
stop_server

# Over TCP the server offers MIT-SHM, but it cannot reach our memory.
start_server 640x480 localhost -listen tcp -ac
check_saver tcp
stop_server
