#!/usr/bin/env bash
# The idle watcher on KWin 5.27 (idle time from ext_idle_notifier_v1), on KWin's session bus,
# where nobody else owns org.freedesktop.ScreenSaver (KWin runs without its screen locker): the
# README's KDE Plasma lines turn the installed unit on and off (against a stand-in for
# `systemctl --user`, whose user manager cannot run here); the saver starts after the wait, a
# key of the fake input ends it, it starts again; a Wayland idle inhibitor and a D-Bus inhibit
# each keep it off until released; losing KWin ends it.
source "$(dirname "$0")/kwin_lib.sh"
source "$(dirname "$0")/idle_watcher_checks.sh"
start_kwin 2 1920 1080
# The picture is drawn on the first output.
saver_shows() { kwin_draws Virtual-0; }
end_input() { kwin_key "$KEY_A"; }
INPUT_NAME="a key"

check_readme_unit KDE KWin
check_idle_watcher ext_idle_notifier_v1
check_compositor_loss stop_kwin
COMPOSITOR_STOP=
