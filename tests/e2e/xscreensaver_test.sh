#!/usr/bin/env bash
# Quorvels inside Debian's real xscreensaver: the daemon runs the built program from the
# README's own ~/.xscreensaver, shows its picture full screen when the README's command
# activates it, and ends it on -cycle, -deactivate and a key; the settings program lists it
# with its text and sliders, runs its preview in the preview area and passes a slider's value
# on.
# xscreensaver will not run hacks as root, so as root everything of xscreensaver runs as a
# system user of its own, with a private home.
source "$(dirname "$0")/lib.sh"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
source "$SOURCE_DIR/tests/lib/readme_block.sh"
needs xscreensaver xscreensaver xscreensaver-command xscreensaver-settings
needs procps ps
needs mount mount
HACK_ENTRY=$SOURCE_DIR/data/xscreensaver/quorvels.xml
SYSTEM_CONFIG=/usr/share/xscreensaver/config
# More colours than any screen of xscreensaver's own shows (see the -activate check).
GRAINY_COLOURS=16

command -v xscreensaver >/dev/null || fail "xscreensaver is not installed (scripts/setup.sh)"

if (($(id -u) == 0)); then
  XSS_USER=quorvels-e2e
  # Runs side by side: one makes the user while the others wait.
  exec 9>/tmp/quorvels-e2e-user.lock
  flock 9
  if ! id "$XSS_USER" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
      "$XSS_USER" || fail "cannot create the user $XSS_USER"
  fi
  exec 9>&-
  AS_USER=(setpriv --reuid="$XSS_USER" --regid="$XSS_USER" --init-groups)
else
  XSS_USER=$(id -un)
  AS_USER=()
fi

# A home the user owns, with its own copy of the program: the build folder may not be
# readable by that user. The copy stands first on the PATH under its plain name, as the
# package's hack does in /usr/libexec/xscreensaver, so the README's lines run unchanged.
chmod 711 "$E2E_WORK"
XSS_HOME=$E2E_WORK/xss-home
mkdir -p "$XSS_HOME/bin"
cp "$QUORVELS" "$XSS_HOME/bin/quorvels"
chmod 755 "$XSS_HOME/bin/quorvels"
# How the daemon and the settings program run it: by that name, found on the PATH.
HACK=quorvels
# The README's whole ~/.xscreensaver, as it stands there.
readme_block "$SOURCE_DIR/README.md" xscreensaver-file >"$XSS_HOME/.xscreensaver" ||
  fail "the README has no ~/.xscreensaver block"
grep -q "^ *$HACK --root" "$XSS_HOME/.xscreensaver" || fail "the README's file does not run $HACK --root"
chown -R "$XSS_USER:" "$XSS_HOME"
chmod 700 "$XSS_HOME"

start_x 1600x1000
xhost "+SI:localuser:$XSS_USER" >/dev/null
# The desktop's own look, to see that the saver covers it.
xsetroot -solid "#336699"

# A session bus address that leads nowhere: without one the settings program autolaunches a bus,
# whose services (accessibility, portals, a virtual file system mounted in the home) outlive it.
user_env=(env -i "HOME=$XSS_HOME" "DISPLAY=$DISPLAY" "PATH=$XSS_HOME/bin:/usr/bin:/bin" LANG=C.UTF-8
  "DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_WORK/no-session-bus")
xss_command() { "${AS_USER[@]}" "${user_env[@]}" xscreensaver-command "$@" >/dev/null 2>&1; }
# The README's lines for trying the saver, run one by one as the user would type them.
readme_try() {
  local line
  while IFS= read -r line; do
    [[ -n $line ]] || continue
    "${AS_USER[@]}" "${user_env[@]}" bash -c "$line" >/dev/null 2>&1 || return 1
  done < <(readme_block "$SOURCE_DIR/README.md" xscreensaver-try)
}
daemon_log() { cat "$E2E_WORK/daemon.out" "$E2E_WORK/daemon.err"; }

# user_pids PATTERN: the user's processes whose command line matches, on this test's display
# only: a suite run beside this one has the same user.
user_pids() {
  local pid
  for pid in $(pgrep -u "$XSS_USER" -f -- "$1"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxE "DISPLAY=$DISPLAY(\.0)?" && echo "$pid"
  done
  return 0
}
# Our processes run by xscreensaver; the daemon's and the settings program's children.
hack_pids() { user_pids "^$HACK( |\$)"; }
no_gfx() { [[ -z $(user_pids '^xscreensaver-gfx') ]]; }
one_hack() {
  local pids
  pids=$(hack_pids)
  [[ -n $pids && $(wc -w <<<"$pids") -eq 1 ]] && echo "$pids"
}

# --- the daemon ---
start_bg daemon "${AS_USER[@]}" "${user_env[@]}" xscreensaver -no-splash -verbose
DAEMON_PID=$BG_PID
wait_until 15 bash -c "cat '$E2E_WORK/daemon.out' '$E2E_WORK/daemon.err' | grep -q 'running in process'" ||
  fail "the xscreensaver daemon did not start: $(daemon_log | tail -5)"
wait_until 10 xss_command -version || fail "xscreensaver-command cannot reach the daemon"

# --- the idle watcher leaves the session to the daemon, saying so in one line ---
said=$(timeout 20 env -u DBUS_SESSION_BUS_ADDRESS "$QUORVELS" --idle --wait 3 2>&1) && status=0 || status=$?
[[ $status == 0 && $said == "quorvels: xscreensaver already runs in this session and starts the saver itself; the idle watcher does nothing" ]] ||
  fail "--idle beside the daemon: status $status, said [$said]"
note "--idle beside the running daemon says so in one line and ends"

# --- -activate: our picture, full screen, changing ---
readme_try || fail "the README's lines to try the saver failed"
wait_until 10 one_hack || fail "the daemon did not start quorvels: $(daemon_log | tail -5)"
first=$(one_hack)
[[ $(ps -o args= -p "$first") == "$HACK --root" ]] || fail "ran as: $(ps -o args= -p "$first")"
[[ $(readlink "/proc/$first/exe") == "$XSS_HOME/bin/quorvels" ]] ||
  fail "the daemon ran $(readlink "/proc/$first/exe"), not our program"
# A pass's tile may be as small as 8 x 8, 64 colours at most, and the first pass shows one
# tile: a few dozen colours are already more than any screen of xscreensaver's own. The
# daemon fades the screen out first: the picture is up once none of the desktop shows and
# the screen is mostly lit, in more colours than that.
active_drawn() {
  shot "$E2E_WORK/active1.png"
  desktop=$(colour_count "$E2E_WORK/active1.png" 336699)
  black=$(colour_count "$E2E_WORK/active1.png" 000000)
  colours=$(convert "$E2E_WORK/active1.png" -unique-colors -format "%w" info:)
  ((desktop == 0 && black < 1600 * 1000 / 2 && colours > GRAINY_COLOURS))
}
wait_until 10 active_drawn || true
identify -format "%wx%h" "$E2E_WORK/active1.png" | grep -q "^1600x1000$" || fail "screenshot size"
((desktop == 0)) || fail "$desktop pixels of the desktop still show"
((black < 1600 * 1000 / 2)) || fail "the screen is mostly black ($black pixels): xscreensaver's own"
((colours > GRAINY_COLOURS)) || fail "only $colours colours: not our grainy picture"
changes_within 10 root "$E2E_WORK/active1.png" 100 || fail "the picture did not change ($CHANGED pixels)"
changed=$CHANGED
running "$first" || fail "quorvels ended while the saver was active"
note "-activate: quorvels covers the screen and its picture changes ($changed pixels, $colours colours)"

# --- -cycle ends it (the one hack then starts again), -deactivate ends the new one ---
xss_command -cycle || fail "xscreensaver-command -cycle failed"
wait_until 5 bash -c "! kill -0 $first" || fail "-cycle left quorvels $first running"
wait_until 10 one_hack || fail "no quorvels after -cycle"
second=$(one_hack)
[[ $second != "$first" ]] || fail "-cycle kept the same process"
note "-cycle ends quorvels $first; the daemon starts it again as $second"

xss_command -deactivate || fail "xscreensaver-command -deactivate failed"
wait_until 5 bash -c "! kill -0 $second" || fail "-deactivate left quorvels $second running"
no_hacks() { [[ -z $(hack_pids) ]]; }
wait_until 5 no_hacks || fail "quorvels still running after -deactivate: $(hack_pids)"
# The README's file keeps the daemon's fading, so the screen comes back over a few seconds.
wait_until 10 no_gfx ||
  fail "xscreensaver-gfx still runs"
desktop_back() {
  shot "$E2E_WORK/after.png"
  back=$(colour_count "$E2E_WORK/after.png" 336699)
  ((back == 1600 * 1000))
}
wait_until 10 desktop_back || true
((back == 1600 * 1000)) || fail "the desktop is not back after -deactivate ($back pixels)"
# The daemon saw both ends as the SIGTERM it sent, not as a crash or an exit of its own.
daemon_log | grep "quorvels" | grep -qi "crash\|exited with status\|exited abnormally" &&
  fail "the daemon reports: $(daemon_log | grep quorvels | grep -i 'crash\|status')"
daemon_log | grep -q "child pid $first (.*quorvels) exited normally with SIGTERM" ||
  fail "the daemon's account of $first: $(daemon_log | grep "pid $first")"
note "-deactivate ends it with nothing left running; the daemon saw the cycled one end by SIGTERM"

# --- a key ends it, as the README says ---
readme_try || fail "the README's lines to try the saver failed a second time"
wait_until 10 one_hack || fail "the daemon did not start quorvels again"
third=$(one_hack)
# The daemon takes keys once it holds the keyboard: a key again every few seconds until then.
shift_ends_it() { xdotool key shift && wait_until 1 bash -c "! kill -0 $third"; }
wait_until 10 shift_ends_it || fail "a key left quorvels $third running"
wait_until 10 no_gfx ||
  fail "xscreensaver-gfx still runs after the key"
note "a key ends it"

# --- the settings program: the hack entry, sliders, preview ---
# It reads hack entries from one fixed folder. Where a private mount is possible, that
# folder is overlaid with a copy holding ours, so the test needs no installation; otherwise
# an installed hack entry is used.
settings_cmd=("${AS_USER[@]}" "${user_env[@]}" xscreensaver-settings)
with_description=no
if (($(id -u) == 0)) && unshare --mount --propagation private true 2>/dev/null; then
  overlay=$E2E_WORK/xss-config
  mkdir -p "$overlay"
  cp "$SYSTEM_CONFIG"/*.xml "$overlay/"
  cp "$HACK_ENTRY" "$overlay/"
  chmod -R a+rX "$overlay"
  settings_cmd=(unshare --mount --propagation private sh -c \
    'mount --bind "$0" "$1" && shift && exec "$@"' "$overlay" "$SYSTEM_CONFIG" "${settings_cmd[@]}")
  with_description=yes
elif cmp -s "$HACK_ENTRY" "$SYSTEM_CONFIG/quorvels.xml"; then
  with_description=yes
fi
start_bg settings "${settings_cmd[@]}"
previews() { [[ -n $(user_pids "^$HACK .*--window-id") ]]; }
wait_until 15 previews ||
  fail "the settings program ran no preview: $(err_of settings)"
preview=$(user_pids "^$HACK .*--window-id")
preview_window=$(ps -o args= -p "$preview" | sed -n 's/.*--window-id \(0x[0-9a-fA-F]*\).*/\1/p')
[[ -n $preview_window ]] || fail "no window id in: $(ps -o args= -p "$preview")"
parent=$(xwininfo -tree -id "$preview_window" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
[[ $(xdotool getwindowname "$((parent))") == XScreenSaver* ]] ||
  fail "the preview window $preview_window is not the settings program's"
preview_grainy() {
  shot "$E2E_WORK/preview1.png" "$preview_window"
  colours=$(convert "$E2E_WORK/preview1.png" -unique-colors -format "%w" info:)
  ((colours > GRAINY_COLOURS))
}
wait_until 10 preview_grainy || true
((colours > GRAINY_COLOURS)) || fail "the preview area shows $colours colours: not our picture"
changes_within 10 "$preview_window" "$E2E_WORK/preview1.png" 50 ||
  fail "the preview did not change ($CHANGED pixels)"
note "the settings program's preview runs quorvels in its preview area ($colours colours)"

# Its own settings dialog for the hack: with our hack entry it shows our sliders (left at
# their defaults they pass nothing); the draw speed slider moved to its fast end restarts the
# preview with --speed 9, which our program takes.
if [[ $with_description == yes ]]; then
  main=$((parent))
  read -r main_w main_h < <(xwininfo -id "$main" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  # Without a window manager the button sits where the layout put it: near the bottom right
  # of the preview frame. Find the dialog by its title once it maps.
  dialog=
  settings_dialog() {
    dialog=$(xdotool search --onlyvisible --name "^XScreenSaver: Quorvels Settings\$" 2>/dev/null |
      grep -vx "$main" | head -n1 || true)
    [[ -n $dialog ]]
  }
  for y in $(seq $((main_h - 140)) 10 $((main_h - 60))); do
    xdotool mousemove $((main_w * 3 / 4)) "$y" click 1
    wait_until 1 settings_dialog && break
  done
  [[ -n $dialog ]] || fail "the Settings button opened no dialog"
  xdotool windowmove "$dialog" 40 40
  wait_until 5 bash -c "xwininfo -id $dialog | grep -q 'Absolute upper-left X:  40$'" ||
    fail "the settings dialog did not move"
  # The first slider (draw speed) at its default passes nothing. A click near the right end
  # of its trough puts the knob there (GTK moves it to a primary click), at 9.
  [[ $(ps -o args= -p "$preview") != *--speed* ]] || fail "a default passed --speed"
  xdotool mousemove $((40 + 243)) $((40 + 82)) click 1
  fast_preview() { [[ -n $(user_pids "^$HACK --root --speed 9 --window-id 0x") ]]; }
  wait_until 10 fast_preview ||
    fail "moving the speed slider did not restart the preview with --speed 9: $(ps -u "$XSS_USER" -o args=)"
  fast=$(user_pids "^$HACK --root --speed 9 --window-id 0x")
  # It goes on running: a second later it is still there.
  sleep 1
  running "$fast" || fail "quorvels --speed 9 did not keep running"
  note "the settings dialog shows our sliders; the speed slider passes --speed 9"
else
  echo "skipped: the hack entry's sliders (no private mount, and not installed)"
fi

# Closing the settings program ends its preview too.
kill "$BG_PID"
wait_until 5 no_hacks ||
  fail "a preview is left running after the settings program ended"
kill "$DAEMON_PID"
wait_until 5 bash -c "! kill -0 $DAEMON_PID" || fail "the daemon did not end"
note "nothing of quorvels is left running"
