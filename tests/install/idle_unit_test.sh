#!/usr/bin/env bash
# The systemd user unit of the install tree: tied to the graphical session, off until enabled,
# its ExecStart the installed program's idle watcher. The README's lines for KDE Plasma and
# GNOME run as written, against a stand-in for `systemctl --user` (systemd's user manager
# cannot run in this container), on Xvfb with a private session bus: on, they start the
# installed watcher with the wait the line chose; off, they end it and its link.
source "$(dirname "$0")/lib.sh"
source "$SOURCE_DIR/tests/lib/readme_block.sh"
source "$SOURCE_DIR/tests/lib/wait_until.sh"

# Installed where it runs from (no DESTDIR), so that the unit's ExecStart names a real program.
prefix=$WORK/prefix
cmake --install "$BUILD_DIR" --component Unspecified --prefix "$prefix" \
  >"$WORK/install.log" || fail "cmake --install failed: $(cat "$WORK/install.log")"
units=$prefix/lib/systemd/user
unit=$units/quorvels-idle.service
[[ -f $unit ]] || fail "no lib/systemd/user/quorvels-idle.service in the install tree"
value() { sed -n "s/^$1=//p" "$unit"; }
[[ $(value ExecStart) == "$prefix/bin/quorvels --idle --wait \${WAIT}" ]] ||
  fail "ExecStart=$(value ExecStart) does not run the installed program's watcher"
[[ $(value WantedBy) == graphical-session.target && $(value PartOf) == graphical-session.target ]] ||
  fail "not tied to graphical-session.target (WantedBy=$(value WantedBy), PartOf=$(value PartOf))"
[[ $(value Environment) == WAIT=600 ]] || fail "the default wait is $(value Environment), not WAIT=600"
[[ -z $(find "$prefix" -path '*.wants*') ]] || fail "the install tree enables the unit itself"
note "the unit runs $prefix/bin/quorvels --idle --wait \${WAIT} (600), wanted by graphical-session.target, not enabled"

# A session of its own: X server, session bus, home, runtime folder.
export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/runtime
unset XDG_CONFIG_HOME
mkdir -p "$HOME/.config" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$WORK/displayfd" >"$WORK/xvfb.log" 2>&1 &
pids+=("$!")
wait_until 20 test -s "$WORK/displayfd" || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$WORK/displayfd")
dbus-daemon --session --nofork --address="unix:path=$WORK/bus" >"$WORK/bus.log" 2>&1 &
pids+=("$!")
export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/bus
wait_until 20 test -S "$WORK/bus" || fail "the session bus did not start"

bin=$WORK/bin
mkdir -p "$bin"
ln -s "$SOURCE_DIR/tests/install/systemctl_stand_in.sh" "$bin/systemctl"
export STAND_IN_UNIT_DIR=$units PATH=$bin:$PATH
pid_file=$XDG_RUNTIME_DIR/stand-in-quorvels-idle.service.pid
lock=$XDG_RUNTIME_DIR/quorvels-window-idle-watcher--${DISPLAY#:}.lock

bash -c "$(readme_block "$SOURCE_DIR/README.md" idle-systemd-on)" >"$WORK/on.log" 2>&1 ||
  fail "the README's line to turn it on failed: $(cat "$WORK/on.log")"
[[ -L $HOME/.config/systemd/user/graphical-session.target.wants/quorvels-idle.service ]] ||
  fail "enabling made no link in graphical-session.target.wants"
wait_until 20 test -s "$lock" || fail "the unit's watcher took no lock: $(cat "$XDG_RUNTIME_DIR"/*.log)"
watcher=$(cat "$pid_file")
pids+=("$watcher")
[[ $(cat "$lock") == "$watcher" ]] || fail "the lock names $(cat "$lock"), the unit started $watcher"
args=$(tr '\0' ' ' <"/proc/$watcher/cmdline")
[[ $args == "$prefix/bin/quorvels --idle --wait 300 " ]] ||
  fail "the unit's watcher runs as [$args] (state $(ps -o stat= -p "$watcher" || echo gone)): $(cat "$XDG_RUNTIME_DIR/stand-in-quorvels-idle.service.log")"
note "the README's on line enables the unit and starts $args"

bash -c "$(readme_block "$SOURCE_DIR/README.md" idle-systemd-off)" >"$WORK/off.log" 2>&1 ||
  fail "the README's line to turn it off failed: $(cat "$WORK/off.log")"
state=$(ps -o stat= -p "$watcher" 2>/dev/null || true)
[[ -z $state || $state == Z* ]] || fail "the watcher runs on after the off line"
[[ ! -e $HOME/.config/systemd/user/graphical-session.target.wants/quorvels-idle.service ]] ||
  fail "disabling left the link"
note "the README's off line disables the unit and ends its watcher"
