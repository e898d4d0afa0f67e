# Shared set-up for the end-to-end tests on KWin, sourced with the build directory as the first
# argument, on top of wayland_lib.sh (the test user, its runtime folder, as_user, start_bg). It
# runs a private kwin_wayland with virtual outputs under a session bus of its own, as that
# user, and gives the tests keys and moves through KWin's fake input and screenshots through
# its screenshot interface.
source "$(dirname "${BASH_SOURCE[0]}")/wayland_lib.sh"
needs kwin-wayland /usr/bin/kwin_wayland kwin_wayland

FAKE_INPUT=$BUILD_DIR/fake_input
KWIN_SCREENSHOT=$BUILD_DIR/kwin_screenshot
KWIN_PID=
KWIN_SESSION_PID=

# The evdev codes the tests press.
KEY_A=30
KEY_LEFTSHIFT=42

# start_kwin OUTPUTS WIDTH HEIGHT: KWin with OUTPUTS virtual outputs of WIDTHxHEIGHT side by
# side, named Virtual-0, Virtual-1...; exports WAYLAND_DISPLAY and DBUS_SESSION_BUS_ADDRESS
# (the session's bus, which KWin is on) for the user's commands. KWIN_LOCKER= (empty) keeps
# its screen locker, which then owns org.freedesktop.ScreenSaver as on Plasma.
KWIN_LOCKER=${KWIN_LOCKER---no-lockscreen}
start_kwin() {
  local outputs=${1:-2} width=${2:-1920} height=${3:-1080}
  command -v kwin_wayland >/dev/null || fail "kwin_wayland is not installed (see scripts/setup.sh)"
  # The installed file carries a capability (cap_sys_resource) that a container's bounding
  # set refuses at exec: a plain copy runs.
  cp /usr/bin/kwin_wayland "$E2E_WORK/kwin_wayland"
  chmod 755 "$E2E_WORK/kwin_wayland"
  KWIN_SOCKET=kwin-${E2E_WORK##*.}
  # The session's bus is known only inside dbus-run-session: the script tells it, and its pid,
  # which is KWin's once it execs.
  cat >"$E2E_WORK/kwin_session.sh" <<SESSION
echo "\$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/kwin.bus.new"
mv "$XDG_RUNTIME_DIR/kwin.bus.new" "$XDG_RUNTIME_DIR/kwin.bus"
echo \$\$ >"$XDG_RUNTIME_DIR/kwin.pid"
exec "$E2E_WORK/kwin_wayland" --virtual --width $width --height $height \\
  --output-count $outputs --socket $KWIN_SOCKET $KWIN_LOCKER --no-global-shortcuts
SESSION
  chmod 644 "$E2E_WORK/kwin_session.sh"
  # No permission checks: the fake input and the screenshot interface serve any client.
  (exec_as_user KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
    dbus-run-session -- sh "$E2E_WORK/kwin_session.sh" </dev/null >"$OUT/kwin.log" 2>&1) &
  KWIN_SESSION_PID=$!
  COMPOSITOR_STOP=stop_kwin
  wait_until 30 test -s "$XDG_RUNTIME_DIR/kwin.bus" ||
    { cat "$OUT/kwin.log" >&2; fail "KWin's session did not start"; }
  KWIN_PID=$(cat "$XDG_RUNTIME_DIR/kwin.pid")
  export WAYLAND_DISPLAY=$KWIN_SOCKET
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(cat "$XDG_RUNTIME_DIR/kwin.bus")
  USER_ENV+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
  wait_until 60 as_user "$IDLE_PROBE" offers ||
    { cat "$OUT/kwin.log" >&2; fail "KWin does not answer on $WAYLAND_DISPLAY"; }
  # Its outputs are up once each can be shot.
  local i
  for ((i = 0; i < outputs; i++)); do
    wait_until 60 kwin_shot "Virtual-$i" "ready-$i.png" ||
      { cat "$OUT/kwin.log" >&2; fail "KWin's output Virtual-$i cannot be shot"; }
  done
  # The fake input device is made on first use and drops that first event: a throwaway key
  # (Shift, which nothing here reads).
  as_user "$FAKE_INPUT" key "$KEY_LEFTSHIFT" || fail "KWin's fake input does not answer"
}

# KWin by its own pid: dbus-run-session does not pass a signal on. The session then ends its
# bus and itself.
stop_kwin() {
  if [[ -n $KWIN_PID ]]; then
    kill "$KWIN_PID" 2>/dev/null || true
    wait_until 30 bash -c "! kill -0 $KWIN_PID 2>/dev/null" || kill -9 "$KWIN_PID" 2>/dev/null || true
  fi
  if [[ -n $KWIN_SESSION_PID ]]; then
    wait_until 15 bash -c "! kill -0 $KWIN_SESSION_PID 2>/dev/null" ||
      kill "$KWIN_SESSION_PID" 2>/dev/null || true
    wait "$KWIN_SESSION_PID" 2>/dev/null || true
  fi
}

# kwin_shot OUTPUT FILE: a screenshot of one output (Virtual-0...) into $OUT/FILE.
kwin_shot() { as_user "$KWIN_SCREENSHOT" "$1" "$OUT/$2"; }
# kwin_draws OUTPUT: two shots of the output a moment apart differ: something draws on it.
kwin_draws() {
  kwin_shot "$1" draw-a.png && sleep 0.3 && kwin_shot "$1" draw-b.png &&
    (($("$PNG_PROBE" differ "$OUT/draw-a.png" "$OUT/draw-b.png") > 0))
}
# kwin_key CODE...: each evdev key pressed and released.
kwin_key() { as_user "$FAKE_INPUT" key "$@"; }
# kwin_move COUNT: COUNT small pointer moves.
kwin_move() { as_user "$FAKE_INPUT" move "$1"; }
# kwin_move_to X Y: the pointer to a point of the whole desktop.
kwin_move_to() { as_user "$FAKE_INPUT" moveto "$1" "$2"; }
kwin_click() { as_user "$FAKE_INPUT" click; }
