#!/usr/bin/env bash
# Quorvels inside Debian's real mate-screensaver: the installed tree's screensavers desktop
# entry makes it a theme; the README's own lines choose it through gsettings and activate it;
# the picture covers the screen and changes; a key ends it, --deactivate ends it; the
# preferences program previews it. The daemon runs as a user of the test's own on its own
# session bus (dbus-run-session), its own X server and its own settings (a private home).
source "$(dirname "$0")/lib.sh"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
source "$SOURCE_DIR/tests/lib/readme_block.sh"
# The folder of hacks the daemon runs programs from (it runs nothing from elsewhere), where the
# package links quorvels.
HACK_DIR=/usr/libexec/xscreensaver
GRAINY_COLOURS=16
needs mate-screensaver mate-screensaver mate-screensaver-command mate-screensaver-preferences
# its own session bus, its settings, and the private mount of its hack folder
needs dbus-daemon dbus-run-session dbus-daemon
needs libglib2.0-bin gsettings
needs procps ps pgrep
needs mount mount

# The test puts its staged program into the daemon's hack folder through a private mount,
# which needs root; the daemon itself runs as an unprivileged user.
if (($(id -u) != 0)) || ! unshare --mount --propagation private true 2>/dev/null; then
  echo "skipped: needs root and a private mount for the daemon's hack folder"
  exit 77
fi
MATE_USER=quorvels-mate
# Runs side by side (other build folders) make the user one at a time, under a lock, so that
# none sees it half made.
exec 9>/tmp/quorvels-mate-user.lock
flock 9
if ! id "$MATE_USER" >/dev/null 2>&1; then
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
    "$MATE_USER" || fail "cannot create the user $MATE_USER"
fi
exec 9>&-

# The install tree, as the package lays it out under /usr.
chmod 711 "$E2E_WORK"
STAGE=$E2E_WORK/stage
DESTDIR=$STAGE cmake --install "$BUILD_DIR" --component Unspecified --prefix /usr \
  >"$E2E_WORK/install.log" || fail "cmake --install failed: $(cat "$E2E_WORK/install.log")"
PROGRAM=$STAGE/usr/bin/quorvels
[[ -f $STAGE/usr/share/applications/screensavers/quorvels.desktop ]] ||
  fail "the install tree has no applications/screensavers/quorvels.desktop"
chmod -R a+rX "$STAGE"
# The hack folder the daemon sees: our program under the package's name.
HACKS=$E2E_WORK/hacks
mkdir -p "$HACKS"
ln -s "$PROGRAM" "$HACKS/quorvels"
chmod 755 "$HACKS"

MATE_HOME=$E2E_WORK/mate-home
MATE_RUNTIME=$E2E_WORK/mate-runtime
mkdir -p "$MATE_HOME" "$MATE_RUNTIME"
chown "$MATE_USER:" "$MATE_HOME" "$MATE_RUNTIME"
chmod 700 "$MATE_HOME" "$MATE_RUNTIME"

start_x 1280x800
xhost "+SI:localuser:$MATE_USER" >/dev/null
xsetroot -solid "#336699"

# The user's environment: the install tree's data first (as /usr/share would hold it), no
# accessibility bus and no virtual file systems, which would outlive the session.
user_env=(env -i "HOME=$MATE_HOME" "DISPLAY=$DISPLAY" "XDG_RUNTIME_DIR=$MATE_RUNTIME"
  "PATH=$STAGE/usr/bin:/usr/bin:/bin" LANG=C.UTF-8 XDG_CURRENT_DESKTOP=MATE
  "XDG_DATA_DIRS=$STAGE/usr/share:/usr/share" GIO_USE_VFS=local NO_AT_BRIDGE=1)
as_user=(setpriv "--reuid=$MATE_USER" "--regid=$MATE_USER" --init-groups)
# in_namespace COMMAND...: runs COMMAND as the user, with the hack folder overlaid.
in_namespace() {
  unshare --mount --propagation private sh -c 'mount --bind "$0" "$1" && shift && exec "$@"' \
    "$HACKS" "$HACK_DIR" "${as_user[@]}" "${user_env[@]}" "$@"
}

# session_pids [PGREP_ARGS...]: the user's processes of this run (they carry its runtime
# folder in their environment), never another run's.
session_pids() {
  local pid
  for pid in $(pgrep -u "$MATE_USER" "$@" || true); do
    grep -qzF "XDG_RUNTIME_DIR=$MATE_RUNTIME" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
  return 0
}
# Ends every process of the run: the bus, dconf, whatever the session started.
end_session() {
  local pid
  for pid in $(session_pids); do kill "$pid" 2>/dev/null || true; done
}
trap 'end_session; e2e_cleanup' EXIT

start_bg daemon in_namespace dbus-run-session -- sh -c \
  'echo "$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/bus.tmp" &&
   mv "$XDG_RUNTIME_DIR/bus.tmp" "$XDG_RUNTIME_DIR/bus" && exec mate-screensaver --no-daemon'
wait_until 10 test -s "$MATE_RUNTIME/bus" || fail "no session bus: $(err_of daemon)"
BUS=$(cat "$MATE_RUNTIME/bus")
on_bus() { "${as_user[@]}" "${user_env[@]}" "DBUS_SESSION_BUS_ADDRESS=$BUS" "$@"; }
wait_until 10 on_bus mate-screensaver-command --query || fail "the daemon does not answer: $(err_of daemon)"
DAEMON=$(session_pids -f '^mate-screensaver( |$)')
[[ -n $DAEMON ]] || fail "no mate-screensaver process of this run"
# No lock: a key is to end the saver, not to ask for a password.
on_bus gsettings set org.mate.screensaver lock-enabled false

# The idle watcher leaves the session to the daemon (org.mate.ScreenSaver), in one line.
said=$(timeout 20 "${as_user[@]}" "${user_env[@]}" "DBUS_SESSION_BUS_ADDRESS=$BUS" "$PROGRAM" \
  --idle --wait 3 2>&1) && status=0 || status=$?
[[ $status == 0 && $said == "quorvels: mate-screensaver already runs in this session and starts the saver itself; the idle watcher does nothing" ]] ||
  fail "--idle beside mate-screensaver: status $status, said [$said]"
note "--idle beside mate-screensaver says so in one line and ends"

# ours_of PARENT: our program's processes started by PARENT (by the file they run).
ours_of() {
  local pid
  for pid in $(pgrep -P "$1" || true); do
    [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$PROGRAM" ]] && echo "$pid"
  done
  return 0
}
one_of() {
  local pids
  pids=$(ours_of "$1")
  [[ -n $pids && $(wc -w <<<"$pids") -eq 1 ]] && echo "$pids"
}
saver_inactive() { on_bus mate-screensaver-command --query | grep -q "is inactive"; }

# --- the README's lines: choose the theme and activate it ---
while IFS= read -r line; do
  [[ -n $line ]] || continue
  on_bus bash -c "$line" >"$E2E_WORK/readme.out" 2>&1 ||
    fail "the README's line '$line' failed: $(cat "$E2E_WORK/readme.out")"
done < <(readme_block "$SOURCE_DIR/README.md" mate-choose)
wait_until 10 one_of "$DAEMON" || fail "the daemon did not start quorvels: $(ps -u "$MATE_USER" -o args=)"
saver=$(one_of "$DAEMON")
[[ $(ps -o args= -p "$saver") == "quorvels --root" ]] || fail "ran as: $(ps -o args= -p "$saver")"
tr '\0' '\n' <"/proc/$saver/environ" | grep -q '^XSCREENSAVER_WINDOW=0x' ||
  fail "the daemon gave quorvels no XSCREENSAVER_WINDOW"
# The picture is up once none of the desktop shows, in more colours than a blank screen's.
active_drawn() {
  shot "$E2E_WORK/active1.png"
  desktop=$(colour_count "$E2E_WORK/active1.png" 336699)
  colours=$(convert "$E2E_WORK/active1.png" -unique-colors -format "%w" info:)
  ((desktop == 0 && colours > GRAINY_COLOURS))
}
wait_until 10 active_drawn || true
[[ $(identify -format "%wx%h" "$E2E_WORK/active1.png") == 1280x800 ]] || fail "screenshot size"
((desktop == 0)) || fail "$desktop pixels of the desktop still show"
((colours > GRAINY_COLOURS)) || fail "only $colours colours on the screen: not our grainy picture"
changes_within 10 root "$E2E_WORK/active1.png" 100 || fail "the picture did not change ($CHANGED pixels)"
note "the README's lines: quorvels covers the screen ($colours colours) and changes ($CHANGED pixels)"

# --- a key ends it ---
# The daemon takes keys once it holds the keyboard: a key again every few seconds until then.
shift_ends_it() { xdotool key shift && wait_until 1 bash -c "! kill -0 $saver"; }
wait_until 10 shift_ends_it || fail "a key left quorvels $saver running"
wait_until 5 saver_inactive ||
  fail "the daemon still says it is active after the key"
note "a key ends quorvels and the daemon"

# --- --deactivate ends it ---
on_bus mate-screensaver-command --activate >/dev/null
wait_until 10 one_of "$DAEMON" || fail "--activate did not start quorvels again"
again=$(one_of "$DAEMON")
saver_active() { on_bus mate-screensaver-command --query | grep -q "is active"; }
wait_until 10 saver_active || fail "the daemon does not say it is active"
on_bus mate-screensaver-command --deactivate >/dev/null
wait_until 5 bash -c "! kill -0 $again" || fail "--deactivate left quorvels $again running"
desktop_back() {
  shot "$E2E_WORK/after.png"
  back=$(colour_count "$E2E_WORK/after.png" 336699)
  ((back == 1280 * 800))
}
wait_until 10 desktop_back || true
((back == 1280 * 800)) || fail "the desktop is not back after --deactivate ($back pixels)"
note "--deactivate ends quorvels and the desktop is back"

# --- the preferences program lists the theme and previews it ---
start_bg preferences in_namespace "DBUS_SESSION_BUS_ADDRESS=$BUS" mate-screensaver-preferences
prefs_preview() {
  local prefs
  prefs=$(session_pids -f '^mate-screensaver-preferences')
  [[ -n $prefs ]] && one_of "$prefs"
}
wait_until 15 prefs_preview ||
  fail "the preferences program runs no preview of quorvels: $(err_of preferences; ps -u "$MATE_USER" -o pid,ppid,args)"
prefs=$(session_pids -f '^mate-screensaver-preferences')
preview=$(one_of "$prefs")
preview_window=$(tr '\0' '\n' <"/proc/$preview/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[[ -n $preview_window ]] || fail "the preview got no XSCREENSAVER_WINDOW"
preview_grainy() {
  shot "$E2E_WORK/preview1.png" "$preview_window"
  colours=$(convert "$E2E_WORK/preview1.png" -unique-colors -format "%w" info:)
  ((colours > GRAINY_COLOURS))
}
wait_until 10 preview_grainy || true
((colours > GRAINY_COLOURS)) || fail "the preview shows $colours colours: not our picture"
changes_within 10 "$preview_window" "$E2E_WORK/preview1.png" 20 ||
  fail "the preview did not change ($CHANGED pixels)"
note "the preferences program previews quorvels, its chosen theme ($colours colours)"
kill "$prefs"
wait_until 5 bash -c "! kill -0 $preview" || fail "the preview outlived the preferences program"

kill "$DAEMON"
wait_until 5 bash -c "! kill -0 $DAEMON" || fail "the daemon did not end"
left=$(for pid in $(pgrep -u "$MATE_USER" || true); do
  [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$PROGRAM" ]] && echo "$pid"
done || true)
[[ -z $left ]] || fail "quorvels is still running: $left"
note "nothing of quorvels is left running"
