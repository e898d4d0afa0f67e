#!/usr/bin/env bash
# The password gate under Wine set to Windows 98 (platform id 1) for a copy of the program,
# with "ScreenSaveUsePassword" a 32-bit 1 and the stand-in password provider beside it: a
# refused password keeps the saver running with the cursor hidden, and four new mouse moves
# ask again; an accepted one closes it; the running flag is set while the saver lives and
# cleared after. The text "1" asks nothing, nor does the NT family. Without the provider the
# saver closes without a check and says so.
source "$(dirname "$0")/lib.sh"
start_x 800x600
reset_store
xdotool mousemove 10 10
CURSOR_PROBE=${LINUX_BUILD_DIR:+$LINUX_BUILD_DIR/cursor_probe}

gate=$E2E_WORK/gate
mkdir "$gate"
cp "$SCR" "$gate/Quorvels98.scr"
cp "$PASSWORD_STUB" "$gate/password.cpl"
APP_KEY='HKCU\Software\Wine\AppDefaults\Quorvels98.scr'
reg_set "$APP_KEY" Version REG_SZ win98
cleanup_gate() {
  reg_clear "$APP_KEY"
  wine reg delete "$DESKTOP_KEY" /v ScreenSaveUsePassword /f </dev/null >/dev/null 2>&1 || true
}
trap 'cleanup_gate; e2e_cleanup' EXIT
calls() { grep -c . "$gate/password_calls.txt" 2>/dev/null || true; }
answer() { echo "$1" >"$gate/password_answer.txt"; }
cursor_is() {
  [[ -z $CURSOR_PROBE || ! -x $CURSOR_PROBE ]] && return 0
  [[ $("$CURSOR_PROBE") == "$1" ]]
}
[[ -x ${CURSOR_PROBE:-} ]] || echo "note: no X cursor probe (${CURSOR_PROBE:-none}); the cursor is not looked at"

# start_saver NAME PROGRAM: its pid goes to SAVER.
start_saver() {
  start_bg "$1" wine "$2" /s
  SAVER=$BG_PID
  wait_until 20 has_window "quorvels Screen Saver" || fail "no saver window ($1)"
  wait_ready "quorvels Screen Saver"
}

# --- the NT family never asks, whatever the registry holds ---
reg_set "$DESKTOP_KEY" ScreenSaveUsePassword REG_DWORD 1
answer 0
start_saver nt "$SCR"
[[ $(probe spi) == "active=0 running=0" ]] || fail "NT: $(probe spi)"
xdotool key a
wait_exit "$SAVER" 5 || fail "NT: the saver did not close on a key"
[[ ! -e $BUILD_DIR/password_calls.txt ]] || fail "NT: the password was asked"
note "on the NT family the saver never asks and never sets the running flag"

# --- refused: the saver stays, with the cursor hidden; four new moves ask again ---
start_saver refused "$gate/Quorvels98.scr"
[[ $(probe spi) == "active=0 running=1" ]] || fail "the running flag is not set: $(probe spi)"
note "the running flag is set while the saver lives"
xdotool key a
wait_until 10 test "$(calls)" -ge 1 || fail "the password was not asked"
grep -q "owner=1 cursor=1 running=1" "$gate/password_calls.txt" ||
  fail "the check did not see its owner, the cursor or the flag: $(cat "$gate/password_calls.txt")"
# The cursor is hidden again once the refusal is through.
wait_until 10 cursor_is blank || fail "the cursor shows after a refused password"
running "$SAVER" || fail "a refused password closed the saver"
has_window "quorvels Screen Saver" || fail "the saver window went on a refused password"
note "a refused password keeps the saver running with the cursor hidden"
# Moves a person's pace apart.
for x in 100 200 300; do
  xdotool mousemove $x $x
  sleep 0.3
done
[[ $(calls) == 1 ]] || fail "three moves after a refusal asked again"
# The system folds moves that wait in the queue into one: on a loaded machine two of those
# above may have reached the saver as one, and then it takes a move or two more.
asked_again() {
  local n
  n=$(calls)
  ((${n:-0} >= 2))
}
for x in 400 500 600; do
  xdotool mousemove $x $x
  wait_until 2 asked_again && break
done
wait_until 5 asked_again || fail "the fourth move after a refusal did not ask"
# Half a second in which the refusal would close it, were it to.
sleep 0.5
running "$SAVER" || fail "the second refusal closed the saver"
note "four new mouse moves ask again"

# Another program closing the window passes the gate too.
probe close "quorvels Screen Saver" >/dev/null
wait_until 10 test "$(calls)" -ge 3 || fail "another program's close did not ask"
# Half a second in which the refusal would close it, were it to.
sleep 0.5
running "$SAVER" || fail "another program's close passed a refused password"
note "another program's close of the window asks for the password too"

# --- accepted: the saver closes and the flag is cleared ---
answer 1
xdotool key a
wait_exit "$SAVER" 10 || fail "an accepted password did not close the saver"
((EXIT_STATUS == 0)) || fail "exit status $EXIT_STATUS after an accepted password"
expect_quiet refused
[[ $(calls) == 4 ]] || fail "not asked once for the accepting key: $(calls) calls"
[[ $(probe spi) == "active=1 running=0" ]] || fail "after the saver: $(probe spi)"
cursor_is visible || fail "no cursor after the saver"
note "an accepted password closes the saver; the flag is cleared and activation is on"

# --- the text "1" is not the integer 1 ---
reg_set "$DESKTOP_KEY" ScreenSaveUsePassword REG_SZ 1
start_saver text "$gate/Quorvels98.scr"
[[ $(probe spi) == "active=0 running=0" ]] || fail "text 1: $(probe spi)"
xdotool key a
wait_exit "$SAVER" 5 || fail "text 1: the saver did not close on a key"
[[ $(calls) == 4 ]] || fail "text 1: the password was asked"
note "the text \"1\" switches no password on"

# --- no provider: the saver closes without a check and says so ---
reg_set "$DESKTOP_KEY" ScreenSaveUsePassword REG_DWORD 1
rm "$gate/password.cpl"
start_saver missing "$gate/Quorvels98.scr"
[[ $(probe spi) == "active=0 running=1" ]] || fail "no provider: $(probe spi)"
xdotool key a
wait_exit "$SAVER" 5 || fail "without a provider the saver did not close"
((EXIT_STATUS == 0)) || fail "without a provider: exit status $EXIT_STATUS"
grep -q "closing without a password check" "$E2E_WORK/missing.err" ||
  fail "no line about the missing provider: $(cat "$E2E_WORK/missing.err")"
[[ $(grep -c . "$E2E_WORK/missing.err") == 1 ]] || fail "more than one line: $(cat "$E2E_WORK/missing.err")"
[[ $(probe spi) == "active=1 running=0" ]] || fail "without a provider, after: $(probe spi)"
note "without the provider the saver closes without a check, says so in one line, and restores the flag"
