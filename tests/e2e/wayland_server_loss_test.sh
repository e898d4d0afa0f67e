#!/usr/bin/env bash
# The Wayland compositor going away, or never there, as on X11: the saver and the dialog end
# with status 1 and one line that says so; the dialog without a compositor says so in one line,
# status 1, with nothing of the toolkit's and no core dump.
source "$(dirname "$0")/wayland_lib.sh"

# --- the compositor ends under the saver: killed, or terminated as a session ends ---
# The dialog (Qt's Wayland platform) runs beside the saver, under it.
has_dialog() { as_user swaymsg -t get_tree | grep -c '"name": "Quorvels Configure"'; }
for signal in TERM KILL; do
  start_sway "output HEADLESS-1 resolution 640x480"
  display=$WAYLAND_DISPLAY
  start_bg dialog env LSAN_OPTIONS="${LSAN_OPTIONS:-}:fast_unwind_on_malloc=0" "$QUORVELS" /c
  dialog=$BG_PID
  wait_until 15 has_dialog || fail "SIG$signal: no dialog: $(err_of dialog)"
  start_bg saver "$QUORVELS" /s
  saver=$BG_PID
  wait_until 15 changes_within 1 HEADLESS-1 || fail "SIG$signal: the saver draws nothing: $(err_of saver)"
  kill "-$signal" "$COMPOSITOR_PID"
  wait "$COMPOSITOR_PID" 2>/dev/null || true
  COMPOSITOR_PID=
  expected="quorvels: lost the connection to the Wayland compositor $display"
  for mode in saver dialog; do
    wait_exit "${!mode}" 10 || fail "SIG$signal: the $mode runs on without its compositor"
    ((EXIT_STATUS == 1)) || fail "SIG$signal: the $mode ended with status $EXIT_STATUS: [$(err_of $mode)]"
    [[ $(err_of $mode) == "$expected" ]] ||
      fail "SIG$signal: the $mode's stderr was [$(err_of $mode)], not [$expected]"
  done
  note "sway ended by SIG$signal: the saver and the dialog end with status 1 and \"$expected\""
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
