#!/usr/bin/env bash
# The idle watcher on an X11 session of KWin 5.27 (`kwin_x11` on Xvfb, under a session bus of
# its own, as an unprivileged user of the test's own): the idle time from the X screen-saver
# extension; the saver starts after the wait, a key (XTEST) ends it, it starts again; a
# player's inhibit on our org.freedesktop.ScreenSaver keeps it off until UnInhibit.
source "$(dirname "$0")/x_helpers.sh"
source "$(dirname "$0")/wayland_lib.sh"
needs kwin-x11 kwin_x11
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
HOLDER=$SOURCE_DIR/tests/e2e/inhibit_holder.py
WAIT=3
HELD_CHECK=$((WAIT * 3))
XVFB_PID=
command -v kwin_x11 >/dev/null || fail "kwin_x11 is not installed (scripts/setup.sh)"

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
USER_ENV+=(DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus")
start_bg bus dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus"
wait_until 20 test -S "$XDG_RUNTIME_DIR/bus" || fail "the session bus did not start"
on_bus() { as_user gdbus call --session "$@"; }
has_name() {
  on_bus -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner "$1" |
    grep -q true
}
start_bg kwin kwin_x11 --replace
COMPOSITOR_PID=$BG_PID
wait_until 60 has_name org.kde.KWin || fail "kwin_x11 did not start: $(tail -5 "$OUT/kwin.err")"
! has_name org.freedesktop.ScreenSaver || fail "something else owns org.freedesktop.ScreenSaver"
note "kwin_x11 manages the X server's windows"

start_bg watcher "$QUORVELS" --idle --wait "$WAIT"
WATCHER=$BG_PID
saver_children() { pgrep -P "$WATCHER" 2>/dev/null || true; }
saver_up() { [[ -n $(saver_children) ]] && has_window "quorvels Screen Saver"; }
saver_gone() { [[ -z $(saver_children) ]]; }
wait_until 60 saver_up || fail "no saver after the wait: $(err_of watcher)"
first=$(saver_children)
xdotool key x
wait_until 30 saver_gone || fail "a key did not end the saver"
wait_until 60 saver_up || fail "no saver after the next wait"
[[ $(saver_children) != "$first" ]] || fail "the same saver process again"
note "the saver starts after the wait; a key ends it; it starts again"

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
note "a player's inhibit keeps it off for $HELD_CHECK s; UnInhibit lets it start"

saver=$(saver_children)
kill -TERM "$WATCHER"
wait_exit "$WATCHER" 30 || fail "the watcher did not end on SIGTERM"
wait_until 10 bash -c "! kill -0 $saver 2>/dev/null" || fail "the saver outlived its watcher"
[[ ! -s $OUT/watcher.err ]] || fail "the watcher said: $(err_of watcher)"
note "SIGTERM ends it and its saver, having said nothing"
