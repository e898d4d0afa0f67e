#!/usr/bin/env bash
# A run leaves nothing behind on a display without a session bus (a plain X session, a
# kiosk): no bus processes started for it, no windows or root properties on the server, no
# temporary files.
source "$(dirname "$0")/lib.sh"
unset DBUS_SESSION_BUS_ADDRESS
export TMPDIR=$E2E_WORK/tmp
mkdir -p "$TMPDIR"
start_x 640x480

# started PID: when the process started, in clock ticks since boot.
started() {
  local stat
  stat=$(<"/proc/$1/stat") || return 1
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo "${fields[19]}"
}
SERVER_STARTED=$(started "$XVFB_PID")

# Bus processes started on our display: they carry it in their environment, and started after
# our X server (one left behind by an earlier run on the same display number is not ours).
bus_processes() {
  local pid since
  for pid in $(pgrep -u "$(id -u)" '^dbus-' || true); do
    if { tr "\0" "\n" <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "DISPLAY=$DISPLAY"; then
      since=$(started "$pid" 2>/dev/null) || continue
      ((since >= SERVER_STARTED)) || continue
      echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline")"
    fi
  done
}
end_bus_processes() {
  local pid
  for pid in $(bus_processes | cut -d' ' -f1); do kill "$pid" 2>/dev/null || true; done
}
trap 'end_bus_processes; e2e_cleanup' EXIT

server_state() {
  xwininfo -root -children | grep -c '^ *0x' || true
  xprop -root | cut -d'(' -f1 | cut -d: -f1 | sort
}
state_before=$(server_state)

expect_nothing_left() {
  local what=$1
  local left
  left=$(bus_processes)
  [[ -z $left ]] || fail "$what left bus processes: $left"
  [[ $(server_state) == "$state_before" ]] ||
    fail "$what left windows or root properties: $(diff <(echo "$state_before") <(server_state))"
  [[ -z $(ls -A "$TMPDIR") ]] || fail "$what left temporary files: $(ls -A "$TMPDIR")"
  note "$what left nothing"
}

start_bg root "$QUORVELS" --root
wait_until 10 has_window "quorvels Preview" || fail "--root did not start"
# A run of a second and a half, in which whatever it would start would show. (No screenshots
# here: their tools are not what is watched.)
sleep 1.5
kill "$BG_PID"
wait_exit "$BG_PID" 5 || fail "--root did not end on SIGTERM"
expect_quiet root
expect_nothing_left "--root"

start_bg saver "$QUORVELS" /s
wait_ready "quorvels Screen Saver"
sleep 1.5
xdotool key a
wait_exit "$BG_PID" 5 || fail "the saver did not end on a key"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS"
expect_quiet saver
expect_nothing_left "/s"
