#!/usr/bin/env bash
# The saver started on idle, as a Wayland desktop starts it: swayidle runs "quorvels /s" when
# the session has been idle for a while; a button ends that saver.
source "$(dirname "$0")/wayland_lib.sh"
needs swayidle swayidle
start_sway "output HEADLESS-1 resolution 640x480"

# The saver that swayidle started: our program, run with /s, on this compositor.
idle_saver() {
  local dir
  for dir in /proc/[0-9]*; do
    if [[ $(tr '\0' ' ' 2>/dev/null <"$dir/cmdline") == "$QUORVELS /s " ]] &&
      tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qx "WAYLAND_DISPLAY=$WAYLAND_DISPLAY" &&
      tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"; then
      echo "${dir#/proc/}"
      return 0
    fi
  done
  return 1
}

start_bg idle swayidle -w timeout 1 "$QUORVELS /s"
wait_until 15 idle_saver || fail "swayidle did not start the saver: $(err_of idle)"
saver=$(idle_saver)
wait_until 10 changes_within 1 HEADLESS-1 || fail "the saver started on idle draws nothing"
note "swayidle starts the saver after a second of idle (pid $saver), and it draws"

as_user "$VIRTUAL_POINTER" click
wait_until 5 bash -c "! kill -0 $saver 2>/dev/null" || fail "a button did not end the saver"
note "a button ends the saver that swayidle started"
