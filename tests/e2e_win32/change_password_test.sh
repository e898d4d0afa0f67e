#!/usr/bin/env bash
# /a N under Wine: with the system's "mpr" and its change routine, the call is made and the
# mode ends with status 0; without the library the password cannot be changed: an error box,
# one line on stderr and status 1, as the README says. (A library without the routine is the
# same answer of the routine's binding, which the Windows unit tests cover.)
source "$(dirname "$0")/lib.sh"
start_x 800x600
reset_store
host_window owner "Display Properties" 100 100 300 250

start_bg builtin wine "$SCR" /a "$WINDOW_NUMBER"
wait_exit "$BG_PID" 20 || fail "/a with Wine's mpr kept running"
((EXIT_STATUS == 0)) || fail "/a with Wine's mpr: status $EXIT_STATUS ($(cat "$E2E_WORK/builtin.err"))"
expect_quiet builtin
note "/a calls the system's change routine and ends with status 0"

expect_refusal() {
  local name=$1
  close_error_box 30 || fail "no error box ($name)"
  wait_exit "$BG_PID" 10 || fail "/a kept running after its error box ($name)"
  ((EXIT_STATUS == 1)) || fail "/a: status $EXIT_STATUS ($name)"
  grep -q "^quorvels: /a: the password provider (PwdChangePasswordA) is missing; the password was not changed" \
    "$E2E_WORK/$name.err" || fail "no error line ($name): $(cat "$E2E_WORK/$name.err")"
}

WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mpr=" start_bg no_library wine "$SCR" /a "$WINDOW_NUMBER"
expect_refusal no_library
note "without mpr, /a says the password was not changed and ends with status 1"
