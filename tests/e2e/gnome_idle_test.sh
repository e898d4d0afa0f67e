#!/usr/bin/env bash
# The idle watcher on a headless GNOME Shell 43 (Wayland, no X) with GNOME's session manager
# (gnome-session in its builtin mode, an empty session of ours), as an unprivileged user of
# the test's own: the README's lines turn the installed unit on and off (against a stand-in for
# `systemctl --user`); Mutter's idle monitor starts the saver after the wait, a key through
# Mutter's remote desktop ends it, it starts again; a player's inhibit on
# org.freedesktop.ScreenSaver (which GNOME's settings daemon hands to the session manager)
# keeps it off, and so does `gnome-session-inhibit --inhibit idle`; releasing either lets it
# start. The shell needs a system bus: a stand-in bus on a private socket.
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/idle_watcher_checks.sh"
needs gnome-shell gnome-shell
needs gnome-session-bin /usr/libexec/gnome-session-binary gnome-session-inhibit
INPUT=$SOURCE_DIR/tests/e2e/mutter_input.py
# Held five seconds longer here than on the other desktops.
HELD_CHECK=$((WAIT * 3 + 5))
# Mutter's remote desktop keeps its keyboard: each saver is awaited until it has it.
TRACE_KEYBOARD=1
INPUT_NAME="a key"

for program in gnome-shell /usr/libexec/gnome-session-binary gnome-session-inhibit; do
  command -v "$program" >/dev/null || fail "$program is not installed (scripts/setup.sh)"
done
trap end_desktop EXIT

mkdir -p "$XDG_CONFIG_HOME/gnome-session/sessions"
cat >"$XDG_CONFIG_HOME/gnome-session/sessions/quorvels-test.session" <<'SESSION'
[GNOME Session]
Name=Quorvels test
RequiredComponents=
SESSION
chown -R "$OWNER:" "$XDG_CONFIG_HOME"

start_system_bus
start_session_bus
wait_until 20 on_bus -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.GetId ||
  fail "the session bus does not answer"

export WAYLAND_DISPLAY=quorvels-gnome-$$
(exec_as_user gnome-shell --headless --wayland --no-x11 --wayland-display "$WAYLAND_DISPLAY" \
  --virtual-monitor 1280x720 </dev/null >"$OUT/shell.log" 2>&1) &
COMPOSITOR_PID=$!
wait_until 60 has_name org.gnome.Mutter.IdleMonitor ||
  { tail -20 "$OUT/shell.log" >&2; fail "GNOME Shell did not start"; }
(exec_as_user /usr/libexec/gnome-session-binary --builtin --session=quorvels-test \
  --disable-acceleration-check </dev/null >"$OUT/session.log" 2>&1) &
E2E_PIDS+=("$!")
wait_until 60 has_name org.gnome.SessionManager ||
  { tail -20 "$OUT/session.log" >&2; fail "gnome-session did not start"; }
# GNOME's settings daemon offers org.freedesktop.ScreenSaver and hands its inhibits on.
wait_until 60 has_name org.freedesktop.ScreenSaver || fail "nobody offers org.freedesktop.ScreenSaver"
close_gnome_overview
USER_ENV+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
idle_inhibited() {
  on_bus -d org.gnome.SessionManager -o /org/gnome/SessionManager \
    -m org.gnome.SessionManager.IsInhibited 8 | grep -q true
}
not_inhibited() { ! idle_inhibited; }
not_inhibited || fail "the session is idle-inhibited before any inhibit"
note "GNOME Shell, gnome-session and the settings daemon's org.freedesktop.ScreenSaver run"

# Input through one remote-desktop session, fed commands through a pipe.
mkfifo "$E2E_WORK/input.fifo"
chmod 666 "$E2E_WORK/input.fifo"
(exec_as_user /usr/bin/python3 "$INPUT" <"$E2E_WORK/input.fifo" >"$OUT/input.out" 2>"$OUT/input.err") &
E2E_PIDS+=("$!")
exec {INPUT_FD}>"$E2E_WORK/input.fifo"
wait_until 30 grep -q ready "$OUT/input.out" || fail "no remote-desktop session: $(err_of input)"
sent=0
send() {
  echo "$1" >&"$INPUT_FD"
  sent=$((sent + 1))
  wait_until 20 bash -c "(( \$(grep -c done '$OUT/input.out') >= $sent ))" ||
    fail "the input $1 was not taken: $(err_of input)"
}
# A virtual device's first event is lost: one of each kind first.
send move
send key

check_readme_unit GNOME "GNOME Shell"

end_input() { send key; }
# A saver is up once it has the keyboard (TRACE_KEYBOARD): nothing here shoots the screen.
saver_shows() { true; }
check_saver_starts
note "Mutter's idle monitor starts the saver after the wait"
check_input_restarts
note "a key through Mutter's remote desktop ends it; it starts again after the next wait"

# session_inhibited NAME: the inhibit that NAME holds has reached the session manager.
session_inhibited() {
  wait_until 30 idle_inhibited || fail "$1: the session manager has no idle inhibit: $(err_of "$1")"
}
# released WHAT: the session manager has let go of WHAT's inhibit.
released() {
  wait_until 20 not_inhibited || fail "the session manager keeps an idle inhibit after $1 ended"
}

what="a player's org.freedesktop.ScreenSaver inhibit"
hold_dbus_inhibit player
session_inhibited player
release_player() {
  uninhibit player
  released "$what"
}
check_held_off "$what" release_player
exec {HOLDER_FD}>&-
note "$what keeps it off for $HELD_CHECK s; its end lets it start"

what="gnome-session-inhibit --inhibit idle"
start_bg session-inhibit gnome-session-inhibit --inhibit idle --inhibit-only
inhibit_pid=$BG_PID
session_inhibited session-inhibit
release_session_inhibit() {
  kill "$inhibit_pid" 2>/dev/null || true
  released "$what"
}
check_held_off "$what" release_session_inhibit
note "$what keeps it off for $HELD_CHECK s; its end lets it start"

check_sigterm
note "SIGTERM ends the watcher and its saver, having said nothing"
