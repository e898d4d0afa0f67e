# shellcheck shell=bash
# The idle watcher's checks on a desktop that runs as the tests' user (sourced after
# wayland_lib.sh or kwin_lib.sh; on an X server also after x_helpers.sh), shared by the tests of
# each desktop, which keep only their own start-up, input and inhibit clients; the session's
# buses and its end are desktop_session.sh's, sourced here. The test defines saver_shows (the
# saver's picture is on the screen) and end_input (input that ends a saver and counts as
# activity), and may set after sourcing: INPUT_NAME (that input, for the messages),
# HELD_CHECK, TRACE_KEYBOARD.
SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$SOURCE_DIR/tests/lib/readme_block.sh"
source "$SOURCE_DIR/tests/e2e/desktop_session.sh"
HOLDER=$SOURCE_DIR/tests/e2e/inhibit_holder.py
WAIT=3
# Longer than the wait by far: the saver would have started in this time if nothing held it.
HELD_CHECK=$((WAIT * 3))
INPUT_NAME=input
# Set to 1 where the seat's keyboard stays (GNOME's remote desktop): a key sent before the saver
# has the keyboard goes to no window and is lost, so the watcher runs traced (WAYLAND_DEBUG) and
# each saver is awaited until it has had the keyboard. KWin's fake input brings its keyboard
# along with each key, so nothing can have it before.
TRACE_KEYBOARD=

if ! [[ -x /usr/bin/python3 ]] || ! /usr/bin/python3 -c 'import gi' 2>/dev/null; then
  fail "python3-gi is not installed (scripts/setup.sh)"
fi

# Gone, or a zombie: a watcher that the README's lines started is no child of ours, and
# nobody reaps it here.
ended() {
  local state
  state=$(ps -o stat= -p "$1") || return 0
  [[ $state == Z* ]]
}
# The session's one-watcher lock, which holds the watcher's pid.
watcher_lock() {
  local name=${WAYLAND_DISPLAY//[^A-Za-z0-9]/-}
  echo "$XDG_RUNTIME_DIR/quorvels-window-idle-watcher-${name,,}.lock"
}

# check_readme_unit DESKTOP HOST: the README's lines for DESKTOP (its systemd block), as
# written, with the installed unit, against a stand-in for `systemctl --user` (whose user
# manager cannot run here): on starts the installed watcher (--wait 300) on HOST's display, and
# off ends it.
check_readme_unit() {
  local desktop=$1 host=$2 prefix=$E2E_WORK/prefix
  cmake --install "$BUILD_DIR" --component Unspecified --prefix "$prefix" >"$OUT/install.log" ||
    fail "cmake --install failed: $(cat "$OUT/install.log")"
  chmod -R a+rX "$prefix"
  local stand_ins=$E2E_WORK/bin
  mkdir -p "$stand_ins"
  ln -s "$SOURCE_DIR/tests/install/systemctl_stand_in.sh" "$stand_ins/systemctl"
  as_user mkdir -p "$HOME/.config"
  # As in a desktop session: the user's config folder is ~/.config, which the unit's %E names.
  local unit_env=(env -u XDG_CONFIG_HOME PATH="$stand_ins:/usr/local/bin:/usr/bin:/bin"
    STAND_IN_UNIT_DIR="$prefix/lib/systemd/user")
  as_user "${unit_env[@]}" bash -c "$(readme_block "$SOURCE_DIR/README.md" idle-systemd-on)" \
    </dev/null >"$OUT/on.out" 2>&1 ||
    fail "the README's $desktop line to turn it on failed: $(cat "$OUT/on.out")"
  wait_until 20 test -s "$(watcher_lock)" ||
    fail "the unit's watcher took no lock: $(cat "$XDG_RUNTIME_DIR"/stand-in-*.log)"
  local unit_watcher args
  unit_watcher=$(cat "$(watcher_lock)")
  E2E_PIDS+=("$unit_watcher")
  args=$(tr '\0' ' ' <"/proc/$unit_watcher/cmdline")
  [[ $args == "$prefix/bin/quorvels --idle --wait 300 " ]] || fail "the unit's watcher runs as [$args]"
  [[ $(tr '\0' '\n' <"/proc/$unit_watcher/environ" | grep '^WAYLAND_DISPLAY=') == "WAYLAND_DISPLAY=$WAYLAND_DISPLAY" ]] ||
    fail "the unit's watcher does not run on $host's display $WAYLAND_DISPLAY"
  as_user "${unit_env[@]}" bash -c "$(readme_block "$SOURCE_DIR/README.md" idle-systemd-off)" \
    </dev/null >"$OUT/off.out" 2>&1 ||
    fail "the README's $desktop line to turn it off failed: $(cat "$OUT/off.out")"
  wait_until 20 ended "$unit_watcher" || fail "the unit's watcher runs on after the off line"
  [[ ! -s $XDG_RUNTIME_DIR/stand-in-quorvels-idle.service.log ]] ||
    fail "the unit's watcher said: $(cat "$XDG_RUNTIME_DIR/stand-in-quorvels-idle.service.log")"
  note "the README's $desktop lines start the installed watcher (--wait 300) on $host, and end it"
}

# --- the watcher of the test (start_watcher) and its savers ---
saver_children() { pgrep -P "$WATCHER" 2>/dev/null || true; }
saver_up() { [[ -n $(saver_children) ]] && saver_shows; }
saver_gone() { [[ -z $(saver_children) ]]; }
# stays_gone SECONDS: no saver starts for SECONDS (nothing to await: a start that does not come).
stays_gone() {
  local end=$((SECONDS + $1))
  while ((SECONDS < end)); do
    saver_gone || return 1
    sleep 0.2
  done
}
# What the watcher and its savers said, without the protocol trace (lines in brackets).
watcher_said() { grep -v '^\[' "$OUT/watcher.err" || true; }
keyboard_enters() { grep -c 'wl_keyboard@[0-9]*\.enter(' "$OUT/watcher.err" || true; }
more_enters() { (($(keyboard_enters) > ENTERS_SEEN)); }

start_watcher() {
  if [[ -n $TRACE_KEYBOARD ]]; then
    start_bg watcher env WAYLAND_DEBUG=1 "$QUORVELS" --idle --wait "$WAIT"
  else
    start_bg watcher "$QUORVELS" --idle --wait "$WAIT"
  fi
  WATCHER=$BG_PID
  ENTERS_SEEN=0
}
# await_saver WHEN: a saver runs and shows (traced: and it has the keyboard), failing with WHEN.
await_saver() {
  wait_until 60 saver_up || fail "no saver $1: $(watcher_said)"
  [[ -n $TRACE_KEYBOARD ]] || return 0
  wait_until 20 more_enters || fail "the saver $1 never had the keyboard: $(watcher_said)"
  ENTERS_SEEN=$(keyboard_enters)
}
# input_ends_saver: end_input ends the running saver.
input_ends_saver() {
  end_input
  wait_until 30 saver_gone || fail "$INPUT_NAME did not end the saver"
}

# check_saver_starts: a watcher starts, and after the wait its child /s, the saver.
check_saver_starts() {
  start_watcher
  await_saver "after the wait"
  [[ $(ps -o args= -p "$(saver_children)") == "$QUORVELS /s" ]] ||
    fail "the child runs as [$(ps -o args= -p "$(saver_children)")]"
}
# check_input_restarts: input ends the saver, and another starts after the next wait.
check_input_restarts() {
  local first
  first=$(saver_children)
  input_ends_saver
  await_saver "after the next wait"
  [[ $(saver_children) != "$first" ]] || fail "the same saver process again"
}
# check_held_off WHAT RELEASE...: with WHAT held (taken while the saver runs, so that it holds
# from the very start of the next wait), input ends the saver and none starts for HELD_CHECK s;
# once the command RELEASE has let go of it, the saver starts.
check_held_off() {
  local what=$1
  shift
  input_ends_saver
  stays_gone "$HELD_CHECK" || fail "the saver started while $what was held"
  "$@"
  await_saver "after $what was released"
}

# hold_dbus_inhibit NAME: a player holding an org.freedesktop.ScreenSaver inhibit on the
# session bus, fed commands through NAME.fifo (HOLDER_FD).
hold_dbus_inhibit() {
  local name=$1
  mkfifo -m 644 "$OUT/$name.fifo"
  (exec_as_user /usr/bin/python3 "$HOLDER" <"$OUT/$name.fifo" >"$OUT/$name.out" 2>"$OUT/$name.err") &
  E2E_PIDS+=("$!")
  exec {HOLDER_FD}>"$OUT/$name.fifo"
  wait_until 20 test -s "$OUT/$name.out" || fail "$name took no inhibit: $(err_of "$name")"
  [[ $(head -n1 "$OUT/$name.out") =~ ^[1-9][0-9]*$ ]] ||
    fail "$name got the cookie [$(cat "$OUT/$name.out")]"
}
# uninhibit NAME: the player NAME calls UnInhibit (and still runs: leaving the bus would also
# end its inhibit).
uninhibit() {
  echo release >&"$HOLDER_FD"
  wait_until 20 grep -q released "$OUT/$1.out" || fail "UnInhibit failed: $(err_of "$1")"
}
# check_dbus_inhibit WHAT: a player's inhibit on the session's org.freedesktop.ScreenSaver
# keeps the saver off; its UnInhibit lets it start.
check_dbus_inhibit() {
  hold_dbus_inhibit player
  check_held_off "$1" uninhibit player
  exec {HOLDER_FD}>&-
}

# check_sigterm: SIGTERM ends the watcher and its saver, and it said nothing.
check_sigterm() {
  local saver
  saver=$(saver_children)
  kill -TERM "$WATCHER"
  wait_exit "$WATCHER" 30 || fail "the watcher did not end on SIGTERM"
  [[ -z $saver ]] || wait_until 10 bash -c "! kill -0 $saver 2>/dev/null" ||
    fail "the saver outlived its watcher"
  [[ -z $(watcher_said) ]] || fail "the watcher said: $(watcher_said)"
}

# release_inhibitor PID: the idle probe PID lets go of its idle inhibitor (and still runs).
release_inhibitor() {
  kill -USR1 "$1"
  wait_until 20 grep -qx released "$OUT/inhibitor.out" || fail "the inhibitor was not released"
}

# check_idle_watcher SOURCE: the watcher's rounds on a Wayland compositor, its idle time from
# SOURCE: the saver after the wait, input ends it, again after the next wait; a Wayland idle
# inhibitor and a D-Bus inhibit each keep it off until released.
check_idle_watcher() {
  local source=$1
  check_saver_starts
  note "the saver starts after the wait of $WAIT s, as the watcher's child /s"
  check_input_restarts
  note "$INPUT_NAME ends it, and it starts again after the next wait"

  start_bg inhibitor "$IDLE_PROBE" inhibit
  local inhibitor=$BG_PID
  wait_until 20 grep -qx inhibiting "$OUT/inhibitor.out" ||
    fail "the inhibitor's window did not show: $(err_of inhibitor)"
  check_held_off "a Wayland idle inhibitor" release_inhibitor "$inhibitor"
  kill "$inhibitor"
  note "$source: a Wayland idle inhibitor keeps it off for $HELD_CHECK s; its release lets it start"

  check_dbus_inhibit "a D-Bus inhibit"
  note "a D-Bus inhibit (org.freedesktop.ScreenSaver.Inhibit) keeps it off for $HELD_CHECK s; UnInhibit lets it start"
  input_ends_saver
}

# check_compositor_loss STOP...: the command STOP ends the compositor; the watcher ends with
# status 1 and one line naming it.
check_compositor_loss() {
  local display=$WAYLAND_DISPLAY
  "$@"
  wait_exit "$WATCHER" 30 || fail "the watcher runs on after its compositor went away"
  ((EXIT_STATUS == 1)) || fail "after the compositor went away: status $EXIT_STATUS, not 1"
  [[ $(watcher_said) == "quorvels: lost the connection to the Wayland compositor $display" ]] ||
    fail "after the compositor went away it said [$(watcher_said)]"
  note "losing the compositor ends the watcher with one line and status 1"
}
