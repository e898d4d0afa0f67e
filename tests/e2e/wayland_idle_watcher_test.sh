#!/usr/bin/env bash
# The idle watcher on sway 1.7 (idle time from org_kde_kwin_idle), with a session bus of the
# user's own where the watcher owns org.freedesktop.ScreenSaver: the README's sway lines turn
# it on and off; the saver starts after the wait, a button ends it, it starts again; a Wayland
# idle inhibitor and a D-Bus inhibit each keep it off until released; losing sway ends it.
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/idle_watcher_checks.sh"
# The README runs the program by its name, from sway's exec: sway's PATH finds this build.
USER_ENV+=(PATH="$BUILD_DIR:/usr/local/bin:/usr/bin:/bin")
start_session_bus
start_sway "output HEADLESS-1 resolution 640x480"
saver_shows() { changes_within 1 HEADLESS-1; }
end_input() { as_user "$VIRTUAL_POINTER" click; }
INPUT_NAME="a button"

# --- the README's sway lines, as written: on (in the config, and started now), then off ---
as_user mkdir -p "$HOME/.config/sway"
as_user bash -c "$(readme_block "$SOURCE_DIR/README.md" idle-sway-on)" </dev/null >"$OUT/on.out" 2>&1 ||
  fail "the README's sway line to turn it on failed: $(cat "$OUT/on.out")"
wait_until 20 test -s "$(watcher_lock)" || fail "no watcher took the session's lock"
readme_watcher=$(cat "$(watcher_lock)")
E2E_PIDS+=("$readme_watcher")
args=$(tr '\0' ' ' <"/proc/$readme_watcher/cmdline")
[[ $args == "quorvels --idle --wait 300 " ]] || fail "the README's watcher runs as [$args]"
grep -qx "exec quorvels --idle --wait 300" "$HOME/.config/sway/config" ||
  fail "the on line did not add the watcher to sway's config"
as_user bash -c "$(readme_block "$SOURCE_DIR/README.md" idle-sway-off)" </dev/null >"$OUT/off.out" 2>&1 ||
  fail "the README's sway line to turn it off failed: $(cat "$OUT/off.out")"
# It has let go of the session's lock by then; the process itself ends a moment later.
as_user flock -n "$(watcher_lock)" true ||
  fail "the off line returned while the watcher held the session's lock"
wait_until 20 ended "$readme_watcher" || fail "the watcher runs on after the off line"
! grep -q "quorvels" "$HOME/.config/sway/config" || fail "the off line left the config's line"
note "the README's sway lines start the watcher (--wait 300) from sway and its config, and end it"

check_idle_watcher org_kde_kwin_idle
stop_sway() {
  kill "$COMPOSITOR_PID"
  wait "$COMPOSITOR_PID" 2>/dev/null || true
  COMPOSITOR_PID=
}
check_compositor_loss stop_sway
