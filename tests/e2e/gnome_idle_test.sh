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
needs gnome-shell gnome-shell
needs gnome-session-bin /usr/libexec/gnome-session-binary gnome-session-inhibit
needs libglib2.0-bin gdbus
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
HOLDER=$SOURCE_DIR/tests/e2e/inhibit_holder.py
INPUT=$SOURCE_DIR/tests/e2e/mutter_input.py
WAIT=3
HELD_CHECK=$((WAIT * 3 + 5))

for program in gnome-shell /usr/libexec/gnome-session-binary gnome-session-inhibit; do
  command -v "$program" >/dev/null || fail "$program is not installed (scripts/setup.sh)"
done
/usr/bin/python3 -c 'import gi' 2>/dev/null || fail "python3-gi is not installed (scripts/setup.sh)"

# Everything the session starts carries our runtime folder: the way to end exactly that.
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
  kill $pids 2>/dev/null || true
  wait_until 10 bash -c "[[ -z \$(ps -o pid= -p $(tr '\n' ',' <<<"$pids" | sed 's/,$//') 2>/dev/null | tr -d ' ') ]]" || {
    kill -9 $(session_pids) 2>/dev/null || true
  }
}
trap 'end_session; wl_cleanup' EXIT

mkdir -p "$XDG_CONFIG_HOME/gnome-session/sessions"
cat >"$XDG_CONFIG_HOME/gnome-session/sessions/quorvels-test.session" <<'SESSION'
[GNOME Session]
Name=Quorvels test
RequiredComponents=
SESSION
chown -R "$OWNER:" "$XDG_CONFIG_HOME"

(exec_as_user dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/system_bus" \
  >"$OUT/system_bus.log" 2>&1) &
E2E_PIDS+=("$!")
(exec_as_user dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus" \
  >"$OUT/bus.log" 2>&1) &
E2E_PIDS+=("$!")
USER_ENV+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/system_bus")
on_bus() { as_user gdbus call --session "$@"; }
has_name() {
  on_bus -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner "$1" |
    grep -q true
}
wait_until 20 on_bus -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.GetId ||
  fail "the session bus did not start"

DISPLAY_NAME=quorvels-gnome-$$
(exec_as_user gnome-shell --headless --wayland --no-x11 --wayland-display "$DISPLAY_NAME" \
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
# The shell opens its overview once started up: wait for that (a loaded machine may take long,
# and a shell may have opened it before the first look), then close it, until it stays closed.
overview() {
  on_bus -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties.Get \
    org.gnome.Shell OverviewActive | grep -q "$1"
}
wait_until 60 overview true || echo "note: the overview was not seen open; closing it anyway"
close_overview() {
  on_bus -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties.Set \
    org.gnome.Shell OverviewActive '<false>' && overview false && sleep 2 && overview false
}
wait_until 60 close_overview || fail "cannot close the overview"
USER_ENV+=(WAYLAND_DISPLAY="$DISPLAY_NAME")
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

# --- the README's lines for GNOME, as written, with the installed unit ---
source "$SOURCE_DIR/tests/lib/readme_block.sh"
prefix=$E2E_WORK/prefix
cmake --install "$BUILD_DIR" --component Unspecified --prefix "$prefix" >"$OUT/install.log" ||
  fail "cmake --install failed: $(cat "$OUT/install.log")"
chmod -R a+rX "$prefix"
mkdir -p "$E2E_WORK/bin"
stand_ins=$E2E_WORK/bin
ln -s "$SOURCE_DIR/tests/install/systemctl_stand_in.sh" "$stand_ins/systemctl"
as_user mkdir -p "$HOME/.config"
# As in a desktop session: the user's config folder is ~/.config, which the unit's %E names.
unit_env=(env -u XDG_CONFIG_HOME PATH="$E2E_WORK/bin:/usr/local/bin:/usr/bin:/bin"
  STAND_IN_UNIT_DIR="$prefix/lib/systemd/user")
lock=$XDG_RUNTIME_DIR/quorvels-window-idle-watcher-${DISPLAY_NAME//[^A-Za-z0-9]/-}.lock
as_user "${unit_env[@]}" bash -c "$(readme_block "$SOURCE_DIR/README.md" idle-systemd-on)" \
  </dev/null >"$OUT/on.out" 2>&1 || fail "the README's GNOME line to turn it on failed: $(cat "$OUT/on.out")"
wait_until 20 test -s "$lock" || fail "the unit's watcher took no lock: $(cat "$XDG_RUNTIME_DIR"/stand-in-*.log)"
unit_watcher=$(cat "$lock")
E2E_PIDS+=("$unit_watcher")
args=$(tr '\0' ' ' <"/proc/$unit_watcher/cmdline")
[[ $args == "$prefix/bin/quorvels --idle --wait 300 " ]] || fail "the unit's watcher runs as [$args]"
as_user "${unit_env[@]}" bash -c "$(readme_block "$SOURCE_DIR/README.md" idle-systemd-off)" \
  </dev/null >"$OUT/off.out" 2>&1 || fail "the README's GNOME line to turn it off failed: $(cat "$OUT/off.out")"
ended() { local state; state=$(ps -o stat= -p "$1") || return 0; [[ $state == Z* ]]; }
wait_until 20 ended "$unit_watcher" || fail "the unit's watcher runs on after the off line"
[[ ! -s $XDG_RUNTIME_DIR/stand-in-quorvels-idle.service.log ]] ||
  fail "the unit's watcher said: $(cat "$XDG_RUNTIME_DIR/stand-in-quorvels-idle.service.log")"
note "the README's GNOME lines start the installed watcher (--wait 300) on GNOME Shell, and end it"

# Traced, so that the test sees when each saver has the keyboard: a key sent before that goes
# to no window, and nothing would end the saver.
start_bg watcher env WAYLAND_DEBUG=1 "$QUORVELS" --idle --wait "$WAIT"
WATCHER=$BG_PID
watcher_said() { grep -v '^\[' "$OUT/watcher.err" | head -5; }
saver_children() { pgrep -P "$WATCHER" 2>/dev/null || true; }
saver_up() { [[ -n $(saver_children) ]]; }
keyboard_enters() { grep -c 'wl_keyboard@[0-9]*\.enter(' "$OUT/watcher.err" || true; }
enters_seen=0
more_enters() { (($(keyboard_enters) > enters_seen)); }
# saver_ready WHAT: a saver runs, and it has the keyboard.
saver_ready() {
  wait_until 20 saver_up || fail "no saver $1: $(watcher_said)"
  wait_until 20 more_enters || fail "the saver $1 never had the keyboard: $(watcher_said)"
  enters_seen=$(keyboard_enters)
}
saver_ready "after the wait"
[[ $(ps -o args= -p "$(saver_children)") == "$QUORVELS /s" ]] ||
  fail "the child runs as [$(ps -o args= -p "$(saver_children)")]"
note "Mutter's idle monitor starts the saver after the wait"

first=$(saver_children)
send key
wait_until 20 bash -c "! kill -0 $first 2>/dev/null" || fail "a key did not end the saver"
saver_ready "after the next wait"
note "a key through Mutter's remote desktop ends it; it starts again after the next wait"

# hold_inhibit NAME COMMAND...: a client holding an inhibit, fed through NAME.fifo.
hold_inhibit() {
  local name=$1
  shift
  mkfifo "$E2E_WORK/$name.fifo"
  chmod 666 "$E2E_WORK/$name.fifo"
  (exec_as_user "$@" <"$E2E_WORK/$name.fifo" >"$OUT/$name.out" 2>"$OUT/$name.err") &
  HOLDER_PID=$!
  E2E_PIDS+=("$HOLDER_PID")
  exec {HOLDER_FD}>"$E2E_WORK/$name.fifo"
  wait_until 30 idle_inhibited || fail "$name: the session manager has no idle inhibit: $(err_of "$name")"
}
# off_then_on: with the inhibit held, a key ends the saver and no saver comes; then `release`
# ends the inhibit and the saver comes.
off_then_on() {
  local what=$1 release=$2
  local saver
  saver=$(saver_children)
  send key
  wait_until 20 bash -c "! kill -0 $saver 2>/dev/null" || fail "a key did not end the saver"
  sleep "$HELD_CHECK"
  ! saver_up || fail "the saver started while $what was held"
  $release
  wait_until 20 not_inhibited || fail "the session manager keeps an idle inhibit after $what ended"
  saver_ready "after $what ended"
  note "$what keeps it off for $HELD_CHECK s; its end lets it start"
}

hold_inhibit player /usr/bin/python3 "$HOLDER"
release_player() {
  echo release >&"$HOLDER_FD"
  wait_until 20 grep -q released "$OUT/player.out" || fail "UnInhibit failed: $(err_of player)"
  exec {HOLDER_FD}>&-
}
off_then_on "a player's org.freedesktop.ScreenSaver inhibit" release_player

hold_inhibit session-inhibit gnome-session-inhibit --inhibit idle --inhibit-only
release_session_inhibit() {
  exec {HOLDER_FD}>&-
  kill "$HOLDER_PID" 2>/dev/null || true
}
off_then_on "gnome-session-inhibit --inhibit idle" release_session_inhibit

kill -TERM "$WATCHER"
saver=$(saver_children)
wait_exit "$WATCHER" 30 || fail "the watcher did not end on SIGTERM"
[[ -z $saver ]] || wait_until 10 bash -c "! kill -0 $saver 2>/dev/null" || fail "the saver outlived its watcher"
note "SIGTERM ends the watcher and its saver"
