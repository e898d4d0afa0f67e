#!/usr/bin/env bash
# The idle watcher on KWin 5.27 as Plasma runs it: KWin's screen locker owns
# org.freedesktop.ScreenSaver and hands its inhibits to PowerDevil (which runs here on a
# stand-in system bus with upowerd), and the watcher asks PowerDevil's policy agent
# (HasInhibition, screen settings) before it starts the saver; PowerDevil starts after the
# watcher here, which then finds it at its next question. The saver starts after the wait
# and a key ends it; a player's inhibit on KWin's org.freedesktop.ScreenSaver keeps it off,
# and UnInhibit lets it start.
KWIN_LOCKER=
source "$(dirname "$0")/kwin_lib.sh"
source "$(dirname "$0")/idle_watcher_checks.sh"
needs powerdevil /usr/lib/x86_64-linux-gnu/libexec/org_kde_powerdevil
needs upower /usr/libexec/upowerd
POWERDEVIL=/usr/lib/x86_64-linux-gnu/libexec/org_kde_powerdevil
[[ -x $POWERDEVIL && -x /usr/libexec/upowerd ]] ||
  fail "PowerDevil or upowerd is not installed (scripts/setup.sh)"

start_kwin 1 1280 720
saver_shows() { kwin_draws Virtual-0; }
end_input() { kwin_key "$KEY_A"; }
INPUT_NAME="a key"
owner_of() {
  on_bus -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.GetNameOwner "$1"
}
kwin_owner=$(owner_of org.kde.KWin) || fail "KWin has no name on its bus"
locker_owns() { [[ $(owner_of org.freedesktop.ScreenSaver) == "$kwin_owner" ]]; }
wait_until 30 locker_owns ||
  fail "org.freedesktop.ScreenSaver is not KWin's: $(owner_of org.freedesktop.ScreenSaver 2>&1)"
note "KWin's screen locker owns org.freedesktop.ScreenSaver"

check_saver_starts
check_input_restarts
note "the saver starts after the wait; a key ends it; it starts again"
# Started before PowerDevil, as a session may start them: it says so, and asks again later.
LATE="quorvels: org.freedesktop.ScreenSaver belongs to another program, and neither GNOME's session manager nor KDE's power management answers yet: until one does, players cannot hold the saver off"
[[ $(watcher_said) == "$LATE" ]] || fail "the watcher said [$(watcher_said)], not the one line on PowerDevil"

start_system_bus
start_bg upower /usr/libexec/upowerd
start_bg powerdevil env QT_QPA_PLATFORM=wayland "$POWERDEVIL"
agent() {
  on_bus -d org.kde.Solid.PowerManagement.PolicyAgent -o /org/kde/Solid/PowerManagement/PolicyAgent \
    -m org.kde.Solid.PowerManagement.PolicyAgent.HasInhibition 4
}
wait_until 60 agent || fail "PowerDevil's policy agent does not answer: $(err_of powerdevil | tail -5)"
agent | grep -q false || fail "the screen settings are inhibited before any inhibit"
note "PowerDevil, started after the watcher, answers"

# Taken while the saver runs; PowerDevil counts an inhibit only once it has lasted 5 s.
hold_dbus_inhibit player
inhibited() { agent | grep -q true; }
wait_until 30 inhibited || fail "KWin's inhibit never reached PowerDevil's policy agent"
check_held_off "Plasma's inhibit" uninhibit player
exec {HOLDER_FD}>&-
[[ $(watcher_said) == "$LATE" ]] || fail "the watcher said: $(watcher_said)"
note "a player's inhibit on KWin's org.freedesktop.ScreenSaver keeps it off for $HELD_CHECK s (asked of PowerDevil); UnInhibit lets it start"
