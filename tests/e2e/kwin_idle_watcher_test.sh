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
# The picture is drawn on the first output: two shots of it a moment apart differ.
saver_shows() {
  kwin_shot Virtual-0 draw-a.png && sleep 0.3 && kwin_shot Virtual-0 draw-b.png &&
    (($("$PNG_PROBE" differ "$OUT/draw-a.png" "$OUT/draw-b.png") > 0))
}
end_input() { kwin_key "$KEY_A"; }

# --- the README's lines for KDE Plasma, as written, with the installed unit ---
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
as_user "${unit_env[@]}" bash -c "$(readme_block "$SOURCE_DIR/README.md" idle-systemd-on)" \
  </dev/null >"$OUT/on.out" 2>&1 || fail "the README's KDE line to turn it on failed: $(cat "$OUT/on.out")"
wait_until 20 test -s "$(watcher_lock)" ||
  fail "the unit's watcher took no lock: $(cat "$XDG_RUNTIME_DIR"/stand-in-*.log)"
unit_watcher=$(cat "$(watcher_lock)")
E2E_PIDS+=("$unit_watcher")
args=$(tr '\0' ' ' <"/proc/$unit_watcher/cmdline")
[[ $args == "$prefix/bin/quorvels --idle --wait 300 " ]] || fail "the unit's watcher runs as [$args]"
[[ $(tr '\0' '\n' <"/proc/$unit_watcher/environ" | grep '^WAYLAND_DISPLAY=') == "WAYLAND_DISPLAY=$WAYLAND_DISPLAY" ]] ||
  fail "the unit's watcher does not run on KWin's display"
as_user "${unit_env[@]}" bash -c "$(readme_block "$SOURCE_DIR/README.md" idle-systemd-off)" \
  </dev/null >"$OUT/off.out" 2>&1 || fail "the README's KDE line to turn it off failed: $(cat "$OUT/off.out")"
ended() { local state; state=$(ps -o stat= -p "$1") || return 0; [[ $state == Z* ]]; }
wait_until 20 ended "$unit_watcher" || fail "the unit's watcher runs on after the off line"
[[ ! -s $XDG_RUNTIME_DIR/stand-in-quorvels-idle.service.log ]] ||
  fail "the unit's watcher said: $(cat "$XDG_RUNTIME_DIR/stand-in-quorvels-idle.service.log")"
note "the README's KDE lines start the installed watcher (--wait 300) on KWin, and end it"

check_idle_watcher ext_idle_notifier_v1
check_compositor_loss stop_kwin
COMPOSITOR_STOP=
