#!/usr/bin/env bash
# The Wayland compositor going away, or never there, as on X11: the saver ends with status 1
# and one line that says so; the dialog without a compositor says so in one line, status 1,
# with nothing of the toolkit's and no core dump.
source "$(dirname "$0")/wayland_lib.sh"

# --- the compositor ends under the saver: killed, or terminated as a session ends ---
for signal in TERM KILL; do
  start_sway "output HEADLESS-1 resolution 640x480"
  display=$WAYLAND_DISPLAY
  start_bg saver "$QUORVELS" /s
  saver=$BG_PID
  wait_until 15 changes_within 1 HEADLESS-1 || fail "SIG$signal: the saver draws nothing: $(err_of saver)"
  kill "-$signal" "$COMPOSITOR_PID"
  wait "$COMPOSITOR_PID" 2>/dev/null || true
  COMPOSITOR_PID=
  wait_exit "$saver" 10 || fail "SIG$signal: the saver runs on without its compositor"
  ((EXIT_STATUS == 1)) || fail "SIG$signal: the saver ended with status $EXIT_STATUS: [$(err_of saver)]"
  expected="quorvels: lost the connection to the Wayland compositor $display"
  [[ $(err_of saver) == "$expected" ]] ||
    fail "SIG$signal: stderr was [$(err_of saver)], not [$expected]"
  note "sway ended by SIG$signal: the saver ends with status 1 and \"$expected\""
  # For the next sway: a killed one leaves its sockets, which the next is found by.
  [[ $signal == KILL ]] || rm -f "$XDG_RUNTIME_DIR"/wayland-* "$XDG_RUNTIME_DIR"/sway-ipc.*
  kept=()
  for setting in "${USER_ENV[@]}"; do
    [[ $setting == WAYLAND_DISPLAY=* || $setting == SWAYSOCK=* ]] || kept+=("$setting")
  done
  USER_ENV=("${kept[@]}")
done

# --- no compositor at all for the dialog: a name nobody serves, the socket the killed sway left ---
mkdir -p "$E2E_WORK/cwd"
chown "$OWNER:" "$E2E_WORK/cwd"
[[ -S $XDG_RUNTIME_DIR/$display ]] || fail "the killed sway left no socket $display"
dead_socket=$display
for display in quorvels-none "$dead_socket"; do
  status=0
  (cd "$E2E_WORK/cwd" && ulimit -c unlimited &&
    as_user WAYLAND_DISPLAY="$display" "$QUORVELS" /c >"$OUT/c.out" 2>"$OUT/c.err") || status=$?
  ((status == 1)) || fail "/c on $display: status $status: [$(cat "$OUT/c.err")]"
  expected="quorvels: cannot connect to the Wayland compositor $display"
  [[ $(cat "$OUT/c.err") == "$expected" ]] ||
    fail "/c on $display: stderr was [$(cat "$OUT/c.err")], not [$expected]"
  [[ -z $(ls -A "$E2E_WORK/cwd") ]] || fail "/c on $display left $(ls -A "$E2E_WORK/cwd")"
  note "/c on $display: status 1 and \"$expected\", no core file"
done
