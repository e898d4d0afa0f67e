#!/usr/bin/env bash
# The idle watcher on a plain X server with no desktop, with a private session bus: the
# README's lines turn it on and off; the saver starts after the wait, input ends it, and it
# starts again after the next wait; an inhibit on our org.freedesktop.ScreenSaver keeps it off
# until UnInhibit or until its caller leaves the bus; one watcher per session; SIGTERM ends the
# watcher and its saver; a running xscreensaver leaves it idle; losing the X server ends it.
source "$(dirname "$0")/lib.sh"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
source "$SOURCE_DIR/tests/lib/readme_block.sh"
HOLDER=$SOURCE_DIR/tests/e2e/inhibit_holder.py
SAVER="quorvels Screen Saver"
WAIT=3
# Longer than the wait by far: the saver would have started in this time if nothing held it.
HELD_CHECK=$((WAIT * 3))

[[ -x /usr/bin/python3 ]] && /usr/bin/python3 -c 'import gi' 2>/dev/null ||
  fail "python3-gi is not installed (scripts/setup.sh)"

start_x 640x480
dbus-daemon --session --nofork --address="unix:path=$E2E_WORK/bus" >"$E2E_WORK/bus.log" 2>&1 &
E2E_PIDS+=("$!")
export DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_WORK/bus
on_bus() { gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus -m "$@"; }
wait_until 10 on_bus org.freedesktop.DBus.GetId || fail "the session bus did not start"

saver_children() { pgrep -P "$WATCHER" 2>/dev/null || true; }
saver_up() { has_window "$SAVER" && [[ -n $(saver_children) ]]; }
saver_gone() { ! has_window "$SAVER" && [[ -z $(saver_children) ]]; }
# Alive and not a zombie: the README's watcher is no child of ours, and nobody may reap it here.
alive() {
  local state
  state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]
}
lock_file() { echo "$XDG_RUNTIME_DIR/quorvels-window-idle-watcher--${DISPLAY#:}.lock"; }

# --- the README's lines for a plain X11 session, as written: on with its wait, then off ---
export PATH=$BUILD_DIR:$PATH
bash -c "$(readme_block "$SOURCE_DIR/README.md" idle-x11-on)" </dev/null >"$E2E_WORK/on.out" 2>&1 ||
  fail "the README's line to turn it on failed: $(cat "$E2E_WORK/on.out")"
wait_until 10 test -s "$(lock_file)" || fail "no watcher took the session's lock"
README_WATCHER=$(cat "$(lock_file)")
E2E_PIDS+=("$README_WATCHER")
args=$(tr '\0' ' ' <"/proc/$README_WATCHER/cmdline")
[[ $args == "quorvels --idle --wait 300 " ]] || fail "the README's watcher runs as [$args]"
bash -c "$(readme_block "$SOURCE_DIR/README.md" idle-x11-off)" </dev/null >"$E2E_WORK/off.out" 2>&1 ||
  fail "the README's line to turn it off failed: $(cat "$E2E_WORK/off.out")"
! alive "$README_WATCHER" || fail "the README's off line returned before the watcher ended"
[[ ! -s $E2E_WORK/off.out ]] || fail "the off line said: $(cat "$E2E_WORK/off.out")"
[[ $("$QUORVELS" --idle --stop 2>&1) == "quorvels: no idle watcher runs in this session" ]] ||
  fail "--stop with no watcher said something else"
note "the README's lines turn the watcher on (--wait 300) and off"

# --- the saver starts after the wait, as the watcher's child ---
start_watched watcher "$QUORVELS" --idle --wait "$WAIT"
WATCHER=$BG_PID
xdotool mousemove 10 10
sleep 1.5
saver_gone || fail "the saver started within 1.5 s of input, before the wait of $WAIT s"
wait_until 60 saver_up || fail "no saver after the wait: $(err_of watcher)"
[[ $(ps -o args= -p "$(saver_children)") == "$QUORVELS /s" ]] ||
  fail "the child runs as [$(ps -o args= -p "$(saver_children)")]"
note "the saver starts after the wait, as the watcher's child /s"

# --- one watcher per session ---
second=$(timeout 20 "$QUORVELS" --idle --wait "$WAIT" 2>&1) && status=0 || status=$?
[[ $status == 0 && $second == "quorvels: an idle watcher already runs in this session" ]] ||
  fail "a second watcher: status $status, said [$second]"
note "a second watcher ends at once, saying one runs"

# --- input ends it; it starts again after the next wait ---
first_saver=$(saver_children)
xdotool key x
wait_until 30 saver_gone || fail "a key did not end the saver"
wait_until 60 saver_up || fail "no saver after the next wait"
[[ $(saver_children) != "$first_saver" ]] || fail "the same saver process again"
note "a key ends it and it starts again after the next wait"

# --- a held inhibit keeps it off; UnInhibit lets it start ---
# hold_inhibit NAME [PATH]: a player holding an inhibit, fed commands through NAME.fifo.
hold_inhibit() {
  local name=$1
  mkfifo "$E2E_WORK/$name.fifo"
  /usr/bin/python3 "$HOLDER" "${@:2}" <"$E2E_WORK/$name.fifo" >"$E2E_WORK/$name.out" \
    2>"$E2E_WORK/$name.err" &
  E2E_PIDS+=("$!")
  HOLDER_PID=$!
  exec {HOLDER_FD}>"$E2E_WORK/$name.fifo"
  wait_until 20 test -s "$E2E_WORK/$name.out" || fail "$name took no inhibit: $(err_of "$name")"
  [[ $(head -n1 "$E2E_WORK/$name.out") =~ ^[1-9][0-9]*$ ]] ||
    fail "$name got the cookie [$(cat "$E2E_WORK/$name.out")]"
}
# Taken while the saver runs, so that it holds from the very start of the next wait.
hold_inhibit player
xdotool key x
wait_until 30 saver_gone || fail "a key did not end the saver"
sleep "$HELD_CHECK"
saver_gone || fail "the saver started while an inhibit was held"
echo release >&"$HOLDER_FD"
wait_until 20 grep -q released "$E2E_WORK/player.out" || fail "UnInhibit failed: $(err_of player)"
wait_until 60 saver_up || fail "no saver after the inhibit was released"
exec {HOLDER_FD}>&-
note "an inhibit keeps it off for ${HELD_CHECK} s; UnInhibit lets it start"

# --- a caller that leaves the bus gives up its inhibit (here on the /ScreenSaver path) ---
hold_inhibit browser /ScreenSaver
xdotool key x
wait_until 30 saver_gone || fail "a key did not end the saver"
sleep "$HELD_CHECK"
saver_gone || fail "the saver started while /ScreenSaver's inhibit was held"
exec {HOLDER_FD}>&-
wait_exit "$HOLDER_PID" 20 || fail "the holder did not end"
wait_until 60 saver_up || fail "no saver after the inhibit's caller left the bus"
note "an inhibit on /ScreenSaver keeps it off; its caller leaving the bus lets it start"

# --- SIGTERM ends the watcher and its saver ---
saver=$(saver_children)
kill -TERM "$WATCHER"
wait_ended watcher 30 || fail "the watcher did not end on SIGTERM"
[[ $ENDED == "signal 15" ]] || fail "the watcher ended with $ENDED, not by SIGTERM"
wait_until 10 bash -c "! kill -0 $saver" || fail "the saver outlived its watcher"
wait_until 10 bash -c "! xdotool search --name '^$SAVER\$'" || fail "the saver's window stayed"
[[ ! -s $E2E_WORK/watcher.err ]] || fail "the watcher said: $(err_of watcher)"
on_bus org.freedesktop.DBus.NameHasOwner org.freedesktop.ScreenSaver | grep -q false ||
  fail "org.freedesktop.ScreenSaver is still owned after the watcher ended"
note "SIGTERM ends the watcher (by the signal) and its saver, and frees the bus name"

# --- a running xscreensaver starts the saver itself: the watcher says so and ends ---
# The daemon's mark on a top-level window of its own, as xscreensaver-command finds it (the
# real daemon: xscreensaver_test.sh).
title_window xss-stand-in "xscreensaver stand-in"
xprop -id "$WINDOW_ID" -f _SCREENSAVER_VERSION 8s -set _SCREENSAVER_VERSION 6.06
said=$(timeout 20 "$QUORVELS" --idle --wait "$WAIT" 2>&1) && status=0 || status=$?
[[ $status == 0 && $said == "quorvels: xscreensaver already runs in this session and starts the saver itself; the idle watcher does nothing" ]] ||
  fail "beside xscreensaver: status $status, said [$said]"
kill "$WINDOW_PID"
wait "$WINDOW_PID" 2>/dev/null || true
note "beside xscreensaver's window mark it says so in one line and ends"

# --- a bad --wait is told in one line, with status 2 ---
said=$("$QUORVELS" --idle --wait 0 2>&1) && status=0 || status=$?
[[ $status == 2 && $said == "quorvels: --idle: --wait takes whole seconds from 1 to 86400, not 0" ]] ||
  fail "--wait 0: status $status, said [$said]"
note "--wait 0: one line, status 2"

# --- losing the X server ends it with one line and status 1 ---
display=$DISPLAY
start_watched lost "$QUORVELS" --idle --wait 600
WATCHER=$BG_PID
wait_until 20 test -s "$(lock_file)" || fail "the last watcher took no lock"
name_owned() { on_bus org.freedesktop.DBus.NameHasOwner org.freedesktop.ScreenSaver | grep -q true; }
wait_until 20 name_owned || fail "the watcher does not own org.freedesktop.ScreenSaver"
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=
wait_ended lost 30 || fail "the watcher runs on after its X server went away"
[[ $ENDED == "exit 1" ]] || fail "after the X server went away: $ENDED, not exit 1"
[[ $(err_of lost) == "quorvels: lost the connection to the X display $display" ]] ||
  fail "after the X server went away it said [$(err_of lost)]"
note "losing the X server ends it with one line and status 1"
