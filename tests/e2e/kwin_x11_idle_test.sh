#!/usr/bin/env bash
# The idle watcher on an X11 session of KWin 5.27 (`kwin_x11` on Xvfb, under a session bus of
# its own, as an unprivileged user of the test's own): the idle time from the X screen-saver
# extension; the saver starts after the wait, a key (XTEST) ends it, it starts again; a
# player's inhibit on our org.freedesktop.ScreenSaver keeps it off until UnInhibit.
source "$(dirname "$0")/x_helpers.sh"
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/idle_watcher_checks.sh"
needs kwin-x11 kwin_x11
command -v kwin_x11 >/dev/null || fail "kwin_x11 is not installed (scripts/setup.sh)"
trap end_desktop EXIT

start_desktop_x 1280x720
start_session_bus
start_bg kwin kwin_x11 --replace
COMPOSITOR_PID=$BG_PID
wait_until 60 has_name org.kde.KWin || fail "kwin_x11 did not start: $(tail -5 "$OUT/kwin.err")"
! has_name org.freedesktop.ScreenSaver || fail "something else owns org.freedesktop.ScreenSaver"
note "kwin_x11 manages the X server's windows"

saver_shows() { has_window "quorvels Screen Saver"; }
end_input() { xdotool key x; }
INPUT_NAME="a key"
check_saver_starts
check_input_restarts
note "the saver starts after the wait; a key ends it; it starts again"

check_dbus_inhibit "a player's inhibit"
note "a player's inhibit keeps it off for $HELD_CHECK s; UnInhibit lets it start"

check_sigterm
note "SIGTERM ends it and its saver, having said nothing"
