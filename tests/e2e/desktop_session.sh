# shellcheck shell=bash
# A desktop session of the tests' user (sourced after wayland_lib.sh; for start_desktop_x also
# after x_helpers.sh): its buses, an X server it may use, and the end of all it started.
needs dbus dbus-daemon
needs libglib2.0-bin gdbus

on_bus() { as_user gdbus call --session "$@"; }
has_name() {
  on_bus -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner "$1" |
    grep -q true
}

# start_bus NAME WHAT: a bus of the user's own on $XDG_RUNTIME_DIR/NAME, once it listens.
start_bus() {
  start_bg "$1" dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/$1"
  wait_until 20 test -S "$XDG_RUNTIME_DIR/$1" || fail "$2 did not start: $(err_of "$1")"
}
# start_session_bus: a session bus of the user's own, where none is (sway, an X server): the
# watcher then owns org.freedesktop.ScreenSaver on it, unless the desktop does.
start_session_bus() {
  start_bus bus "the session bus"
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
  USER_ENV+=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
}
# start_system_bus: a stand-in system bus on a private socket, for what needs one (GNOME Shell
# aborts without it; PowerDevil and upowerd serve on it).
start_system_bus() {
  start_bus system_bus "the stand-in system bus"
  USER_ENV+=(DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/system_bus")
}

# A desktop's helpers start one another and outlive the processes the test started, but all
# carry our runtime folder: the way to end exactly that session.
session_pids() {
  local pid
  for pid in $(pgrep -u "$OWNER" 2>/dev/null); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" &&
      echo "$pid"
  done
  return 0
}
end_session() {
  local pids
  pids=$(session_pids)
  [[ -z $pids ]] && return 0
  # shellcheck disable=SC2086 # one pid a word
  kill $pids 2>/dev/null || true
  wait_until 10 bash -c "[[ -z \$(ps -o pid= -p $(tr '\n' ',' <<<"$pids" | sed 's/,$//') 2>/dev/null | tr -d ' ') ]]" || {
    # shellcheck disable=SC2046 # one pid a word
    kill -9 $(session_pids) 2>/dev/null || true
  }
}
# end_desktop: the trap of a test that runs a whole desktop: its session, what the test started,
# then its X server, if any (start_desktop_x).
end_desktop() {
  end_session
  wl_cleanup
  if [[ -n ${XVFB_PID:-} ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}
# start_desktop_x SIZE: an X server (x_helpers.sh) that the user's desktop runs on.
start_desktop_x() {
  XVFB_PID=
  start_xvfb "$1"
  xhost "+SI:localuser:$OWNER" >/dev/null
  USER_ENV+=(DISPLAY="$DISPLAY")
}

# close_gnome_overview: GNOME Shell opens its overview once started up, which holds the
# keyboard: wait for that (a loaded machine may take long, and a shell may have opened it before
# the first look), then close it, until it stays closed.
close_gnome_overview() {
  wait_until 60 overview_is true || echo "note: the overview was not seen open; closing it anyway"
  wait_until 60 overview_closes || fail "cannot close the overview"
}
overview_is() {
  on_bus -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties.Get \
    org.gnome.Shell OverviewActive | grep -q "$1"
}
overview_closes() {
  on_bus -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties.Set \
    org.gnome.Shell OverviewActive '<false>' && overview_is false && sleep 2 && overview_is false
}
