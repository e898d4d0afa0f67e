#!/usr/bin/env bash
# The idle watcher on GNOME Shell 43 as an X11 compositing manager (`gnome-shell --x11` on
# Xvfb), run as an unprivileged user of the test's own with a session bus and a stand-in
# system bus: the watcher takes the idle time from Mutter's idle monitor (its AddIdleWatch
# calls are seen on the bus), not the X extension; the saver starts after the wait, a key
# (XTEST) ends it, it starts again; nobody else offers org.freedesktop.ScreenSaver here, so a
# player's inhibit on ours keeps it off until UnInhibit.
source "$(dirname "$0")/x_helpers.sh"
source "$(dirname "$0")/wayland_lib.sh"
needs dbus dbus-monitor
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
HOLDER=$SOURCE_DIR/tests/e2e/inhibit_holder.py
WAIT=3
HELD_CHECK=$((WAIT * 3))
XVFB_PID=
command -v gnome-shell >/dev/null || fail "gnome-shell is not installed (scripts/setup.sh)"

session_pids() {
  local pid
  for pid in $(pgrep -u "$OWNER" 2>/dev/null); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" &&
      echo "$pid"
  done
  return 0
}
end_all() {
  local pids
  pids=$(session_pids)
  [[ -n $pids ]] && kill $pids 2>/dev/null
  wl_cleanup
  if [[ -n $XVFB_PID ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}
trap end_all EXIT

start_xvfb 1280x720
xhost "+SI:localuser:$OWNER" >/dev/null
USER_ENV+=(DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/system_bus")
start_bg system_bus dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/system_bus"
start_bg bus dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus"
wait_until 20 test -S "$XDG_RUNTIME_DIR/bus" || fail "the session bus did not start"
on_bus() { as_user gdbus call --session "$@"; }
has_name() {
  on_bus -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner "$1" |
    grep -q true
}
start_bg shell gnome-shell --x11
COMPOSITOR_PID=$BG_PID
wait_until 60 has_name org.gnome.Mutter.IdleMonitor || fail "GNOME Shell did not start: $(tail -5 "$OUT/shell.err")"
wait_until 60 has_name org.gnome.Shell || fail "GNOME Shell did not start: $(tail -5 "$OUT/shell.err")"
! has_name org.freedesktop.ScreenSaver || fail "something else owns org.freedesktop.ScreenSaver"
# The shell opens its overview once started up, which holds the keyboard: close it, until it
# stays closed.
overview() {
  on_bus -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties.Get \
    org.gnome.Shell OverviewActive | grep -q "$1"
}
wait_until 60 overview true || echo "note: the overview was not seen open; closing it anyway"
close_overview() {
  on_bus -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties.Set \
    org.gnome.Shell OverviewActive '<false>' && overview false && sleep 2 && overview false
}
wait_until 60 close_overview || fail "cannot close the overview"
note "GNOME Shell runs on the X server as its compositing manager"

# Who asks Mutter's idle monitor for a watch.
start_bg monitor dbus-monitor --session "type='method_call',interface='org.gnome.Mutter.IdleMonitor',member='AddIdleWatch'"
wait_until 20 test -s "$OUT/monitor.out" || fail "dbus-monitor did not start"

start_bg watcher "$QUORVELS" --idle --wait "$WAIT"
WATCHER=$BG_PID
saver_children() { pgrep -P "$WATCHER" 2>/dev/null || true; }
saver_up() { [[ -n $(saver_children) ]] && has_window "quorvels Screen Saver"; }
saver_gone() { [[ -z $(saver_children) ]]; }
wait_until 60 saver_up || fail "no saver after the wait: $(err_of watcher)"
grep -q "member=AddIdleWatch" "$OUT/monitor.out" || fail "the watcher asked Mutter for no idle watch"
[[ $(ps -o args= -p "$(saver_children)") == "$QUORVELS /s" ]] ||
  fail "the child runs as [$(ps -o args= -p "$(saver_children)")]"
note "Mutter's idle monitor (AddIdleWatch) starts the saver after the wait"

first=$(saver_children)
xdotool key x
wait_until 30 saver_gone || fail "a key did not end the saver"
wait_until 60 saver_up || fail "no saver after the next wait"
[[ $(saver_children) != "$first" ]] || fail "the same saver process again"
note "a key ends it; it starts again after the next wait"

mkfifo -m 644 "$OUT/player.fifo"
(exec_as_user /usr/bin/python3 "$HOLDER" <"$OUT/player.fifo" >"$OUT/player.out" 2>"$OUT/player.err") &
E2E_PIDS+=("$!")
exec {HOLDER_FD}>"$OUT/player.fifo"
wait_until 20 test -s "$OUT/player.out" || fail "the player took no inhibit: $(err_of player)"
xdotool key x
wait_until 30 saver_gone || fail "a key did not end the saver"
end=$((SECONDS + HELD_CHECK))
while ((SECONDS < end)); do
  saver_gone || fail "the saver started while the inhibit was held"
  sleep 0.2
done
echo release >&"$HOLDER_FD"
wait_until 20 grep -q released "$OUT/player.out" || fail "UnInhibit failed: $(err_of player)"
wait_until 60 saver_up || fail "no saver after the inhibit was released"
exec {HOLDER_FD}>&-
note "a player's inhibit on our org.freedesktop.ScreenSaver keeps it off for $HELD_CHECK s; UnInhibit lets it start"

saver=$(saver_children)
kill -TERM "$WATCHER"
wait_exit "$WATCHER" 30 || fail "the watcher did not end on SIGTERM"
wait_until 10 bash -c "! kill -0 $saver 2>/dev/null" || fail "the saver outlived its watcher"
[[ ! -s $OUT/watcher.err ]] || fail "the watcher said: $(err_of watcher)"
note "SIGTERM ends it and its saver, having said nothing"
