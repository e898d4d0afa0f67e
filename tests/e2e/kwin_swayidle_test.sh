#!/usr/bin/env bash
# swayidle's line on KWin 5.27, as the README says it works there too: swayidle (through
# KWin's idle protocol) runs "quorvels /s" when the session has been idle for a while, and a key
# of the fake input ends that saver; an idle inhibitor, which KWin applies to its idle
# notification, keeps swayidle from starting it.
source "$(dirname "$0")/kwin_lib.sh"
start_kwin 1 1280 720

# The saver that swayidle started: our program, run with /s, by the shell that swayidle runs
# its command in.
idle_saver() {
  local shell pid
  for shell in $(pgrep -P "$SWAYIDLE"); do
    for pid in $(pgrep -P "$shell"); do
      [[ $(tr '\0' ' ' <"/proc/$pid/cmdline") == "$QUORVELS /s " ]] && echo "$pid" && return 0
    done
  done
  return 1
}

start_bg inhibitor "$IDLE_PROBE" inhibit
inhibitor=$BG_PID
wait_until 20 grep -qx inhibiting "$OUT/inhibitor.out" || fail "the inhibitor's window did not show"
start_bg swayidle swayidle -w timeout 1 "$QUORVELS /s"
SWAYIDLE=$BG_PID
end=$((SECONDS + 5))
while ((SECONDS < end)); do
  ! idle_saver >/dev/null || fail "swayidle started the saver while an idle inhibitor was held"
  sleep 0.2
done
kill -USR1 "$inhibitor"
wait_until 20 grep -qx released "$OUT/inhibitor.out" || fail "the inhibitor was not released"
wait_until 30 idle_saver || fail "swayidle did not start the saver on KWin: $(err_of swayidle)"
saver=$(idle_saver)
# swayidle -w holds off a SIGTERM while its command runs: the saver ends first at cleanup.
E2E_PIDS=("$saver" "${E2E_PIDS[@]}")
note "an idle inhibitor holds swayidle off for 5 s; once released, swayidle starts the saver on KWin"

# A key sent before the saver's window is up goes to no window and is lost: its picture first.
wait_until 20 kwin_draws Virtual-0 || fail "the saver that swayidle started draws nothing"
kwin_key "$KEY_A"
wait_until 15 bash -c "! kill -0 $saver 2>/dev/null" || fail "a key did not end the saver that swayidle started"
note "a key ends the saver that swayidle started"
