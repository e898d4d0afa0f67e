# shellcheck shell=bash
# The idle watcher's checks on a running Wayland compositor, shared by the tests of each one
# (sourced after its lib). The test defines saver_shows (the saver's picture is on the screen),
# end_input (input that ends a saver and counts as activity).
SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$SOURCE_DIR/tests/lib/readme_block.sh"
HOLDER=$SOURCE_DIR/tests/e2e/inhibit_holder.py
WAIT=3
# Longer than the wait by far: the saver would have started in this time if nothing held it.
HELD_CHECK=$((WAIT * 3))

[[ -x /usr/bin/python3 ]] && /usr/bin/python3 -c 'import gi' 2>/dev/null ||
  fail "python3-gi is not installed (scripts/setup.sh)"

saver_children() { pgrep -P "$WATCHER" 2>/dev/null || true; }
saver_up() { [[ -n $(saver_children) ]] && saver_shows; }
saver_gone() { [[ -z $(saver_children) ]]; }
# stays_gone SECONDS: no saver starts for SECONDS (nothing to await: a start that does not come).
stays_gone() {
  local end=$((SECONDS + $1))
  while ((SECONDS < end)); do
    saver_gone || return 1
    sleep 0.2
  done
}
# The session's one-watcher lock, which holds the watcher's pid.
watcher_lock() {
  local name=${WAYLAND_DISPLAY//[^A-Za-z0-9]/-}
  echo "$XDG_RUNTIME_DIR/quorvels-window-idle-watcher-${name,,}.lock"
}

# start_session_bus: a session bus of the user's own, where none is (sway): the watcher then
# owns org.freedesktop.ScreenSaver on it.
start_session_bus() {
  start_bg bus dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus"
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
  USER_ENV+=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
  wait_until 20 test -S "$XDG_RUNTIME_DIR/bus" || fail "the session bus did not start"
}

# hold_dbus_inhibit NAME: a player holding an org.freedesktop.ScreenSaver inhibit on the
# session bus, fed commands through NAME.fifo (HOLDER_FD).
hold_dbus_inhibit() {
  local name=$1
  mkfifo -m 644 "$OUT/$name.fifo"
  (exec_as_user /usr/bin/python3 "$HOLDER" <"$OUT/$name.fifo" >"$OUT/$name.out" 2>"$OUT/$name.err") &
  E2E_PIDS+=("$!")
  exec {HOLDER_FD}>"$OUT/$name.fifo"
  wait_until 20 test -s "$OUT/$name.out" || fail "$name took no inhibit: $(err_of "$name")"
  [[ $(head -n1 "$OUT/$name.out") =~ ^[1-9][0-9]*$ ]] ||
    fail "$name got the cookie [$(cat "$OUT/$name.out")]"
}

# check_idle_watcher SOURCE: the watcher's rounds on this compositor, its idle time from
# SOURCE: the saver after the wait, input ends it, again after the next wait; a Wayland idle
# inhibitor and a D-Bus inhibit each keep it off until released.
check_idle_watcher() {
  local source=$1
  start_bg watcher "$QUORVELS" --idle --wait "$WAIT"
  WATCHER=$BG_PID
  wait_until 60 saver_up || fail "no saver after the wait: $(err_of watcher)"
  [[ $(ps -o args= -p "$(saver_children)") == "$QUORVELS /s" ]] ||
    fail "the child runs as [$(ps -o args= -p "$(saver_children)")]"
  note "the saver starts after the wait of $WAIT s, as the watcher's child /s"

  local first
  first=$(saver_children)
  end_input
  wait_until 30 saver_gone || fail "input did not end the saver"
  wait_until 60 saver_up || fail "no saver after the next wait"
  [[ $(saver_children) != "$first" ]] || fail "the same saver process again"
  note "input ends it, and it starts again after the next wait"

  # Taken while the saver runs, so that it holds from the very start of the next wait.
  start_bg inhibitor "$IDLE_PROBE" inhibit
  local inhibitor=$BG_PID
  wait_until 20 grep -qx inhibiting "$OUT/inhibitor.out" ||
    fail "the inhibitor's window did not show: $(err_of inhibitor)"
  end_input
  wait_until 30 saver_gone || fail "input did not end the saver"
  stays_gone "$HELD_CHECK" || fail "the saver started while a Wayland idle inhibitor was held"
  kill -USR1 "$inhibitor"
  wait_until 20 grep -qx released "$OUT/inhibitor.out" || fail "the inhibitor was not released"
  wait_until 60 saver_up || fail "no saver after the Wayland idle inhibitor was released"
  kill "$inhibitor"
  note "$source: a Wayland idle inhibitor keeps it off for $HELD_CHECK s; its release lets it start"

  # Taken while the saver runs, so that it holds from the very start of the next wait.
  hold_dbus_inhibit player
  end_input
  wait_until 30 saver_gone || fail "input did not end the saver"
  stays_gone "$HELD_CHECK" || fail "the saver started while a D-Bus inhibit was held"
  echo release >&"$HOLDER_FD"
  wait_until 20 grep -q released "$OUT/player.out" || fail "UnInhibit failed: $(err_of player)"
  wait_until 60 saver_up || fail "no saver after the D-Bus inhibit was released"
  exec {HOLDER_FD}>&-
  note "a D-Bus inhibit (org.freedesktop.ScreenSaver.Inhibit) keeps it off for $HELD_CHECK s; UnInhibit lets it start"
  end_input
  wait_until 30 saver_gone || fail "input did not end the saver"
}

# check_compositor_loss STOP...: the command STOP ends the compositor; the watcher ends with
# status 1 and one line naming it.
check_compositor_loss() {
  local display=$WAYLAND_DISPLAY
  "$@"
  wait_exit "$WATCHER" 30 || fail "the watcher runs on after its compositor went away"
  ((EXIT_STATUS == 1)) || fail "after the compositor went away: status $EXIT_STATUS, not 1"
  [[ $(err_of watcher) == "quorvels: lost the connection to the Wayland compositor $display" ]] ||
    fail "after the compositor went away it said [$(err_of watcher)]"
  note "losing the compositor ends the watcher with one line and status 1"
}
