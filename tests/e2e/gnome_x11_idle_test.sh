#!/usr/bin/env bash
# The idle watcher on GNOME Shell 43 as an X11 compositing manager (`gnome-shell --x11` on
# Xvfb), run as an unprivileged user of the test's own with a session bus and a stand-in
# system bus: the watcher takes the idle time from Mutter's idle monitor (its AddIdleWatch
# calls are seen on the bus), not the X extension; the saver starts after the wait, a key
# (XTEST) ends it, it starts again; nobody else offers org.freedesktop.ScreenSaver here, so a
# player's inhibit on ours keeps it off until UnInhibit.
source "$(dirname "$0")/x_helpers.sh"
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/idle_watcher_checks.sh"
needs dbus dbus-monitor
command -v gnome-shell >/dev/null || fail "gnome-shell is not installed (scripts/setup.sh)"
trap end_desktop EXIT

start_desktop_x 1280x720
start_system_bus
start_session_bus
start_bg shell gnome-shell --x11
COMPOSITOR_PID=$BG_PID
wait_until 60 has_name org.gnome.Mutter.IdleMonitor || fail "GNOME Shell did not start: $(tail -5 "$OUT/shell.err")"
wait_until 60 has_name org.gnome.Shell || fail "GNOME Shell did not start: $(tail -5 "$OUT/shell.err")"
! has_name org.freedesktop.ScreenSaver || fail "something else owns org.freedesktop.ScreenSaver"
close_gnome_overview
note "GNOME Shell runs on the X server as its compositing manager"

# Who asks Mutter's idle monitor for a watch.
start_bg monitor dbus-monitor --session "type='method_call',interface='org.gnome.Mutter.IdleMonitor',member='AddIdleWatch'"
wait_until 20 test -s "$OUT/monitor.out" || fail "dbus-monitor did not start"

saver_shows() { has_window "quorvels Screen Saver"; }
end_input() { xdotool key x; }
INPUT_NAME="a key"
check_saver_starts
grep -q "member=AddIdleWatch" "$OUT/monitor.out" || fail "the watcher asked Mutter for no idle watch"
note "Mutter's idle monitor (AddIdleWatch) starts the saver after the wait"
check_input_restarts
note "a key ends it; it starts again after the next wait"

check_dbus_inhibit "a player's inhibit"
note "a player's inhibit on our org.freedesktop.ScreenSaver keeps it off for $HELD_CHECK s; UnInhibit lets it start"

check_sigterm
note "SIGTERM ends it and its saver, having said nothing"
