#!/usr/bin/env bash
# Where the compositor offers fractional scales with viewports (KWin, at scale 1.5 here), the
# saver draws its picture at the output's exact device pixels and has the compositor show it
# at the surface's logical size, with no buffer scale: read from the protocol trace.
source "$(dirname "$0")/wayland_lib.sh"
[[ -x /usr/bin/kwin_wayland ]] || { echo "SKIP: no kwin_wayland"; exit 77; }
printf 'Speed=9\n' >"$STORE_FILE"

# The installed binary carries a file capability that a container refuses to exec: a copy
# runs, under the name KWin's own platform plugin asks for.
mkdir -p "$E2E_WORK/kwin"
cp /usr/bin/kwin_wayland "$E2E_WORK/kwin/kwin_wayland"
chmod 755 "$E2E_WORK/kwin" "$E2E_WORK/kwin/kwin_wayland"
(exec_as_user dbus-run-session "$E2E_WORK/kwin/kwin_wayland" --virtual --width 1280 --height 720 \
  --scale 1.5 --socket quorvels-kwin --no-lockscreen --no-global-shortcuts \
  </dev/null >"$OUT/kwin.log" 2>&1) &
COMPOSITOR_PID=$!
wait_until 30 test -S "$XDG_RUNTIME_DIR/quorvels-kwin" || { cat "$OUT/kwin.log" >&2; fail "no kwin"; }
USER_ENV+=(WAYLAND_DISPLAY=quorvels-kwin)
# dbus-run-session passes no SIGTERM on, and ended first it would leave its bus behind: the
# compositor itself is ended at exit, and the session then ends with its bus.
kwin_pid() { pgrep -u "$OWNER" -f "^$E2E_WORK/kwin/kwin_wayland" | head -n1; }
wait_until 10 kwin_pid >/dev/null || fail "kwin's process not found"
KWIN_PID=$(kwin_pid)
end_kwin() {
  kill "$KWIN_PID" 2>/dev/null || true
  if [[ -n $COMPOSITOR_PID ]] && wait_exit "$COMPOSITOR_PID" 20; then COMPOSITOR_PID=; fi
  wl_cleanup
}
trap end_kwin EXIT

start_bg saver env WAYLAND_DEBUG=1 "$QUORVELS" /s
saver=$BG_PID
committed() { grep -qE -- '-> wl_surface@[0-9]+\.commit\(\)' "$OUT/saver.err" &&
  (($(grep -cE -- '-> wl_surface@[0-9]+\.attach\(wl_buffer@' "$OUT/saver.err") > 20)); }
wait_until 30 committed || fail "no pictures committed: $(grep -v '^\[' "$OUT/saver.err" | head -5)"
running "$saver" || fail "the saver ended: $(grep -v '^\[' "$OUT/saver.err" | head -5)"
kill "$saver"
wait "$saver" 2>/dev/null || true
trace=$OUT/saver.err

mode=$(grep -oE 'wl_output@[0-9]+\.mode\(1, [0-9]+, [0-9]+' "$trace" | head -n1 | grep -oE '[0-9]+, [0-9]+$' || true)
[[ $mode == "1920, 1080" ]] || fail "the output's mode is ($mode), not 1920x1080"
grep -qE 'wp_fractional_scale_v1@[0-9]+\.preferred_scale\(180\)' "$trace" ||
  fail "the compositor told no preferred scale of 1.5"
grep -qE -- '-> wl_surface@[0-9]+\.set_buffer_scale\(1\)' "$trace" || fail "a buffer scale other than 1"
! grep -qE -- '-> wl_surface@[0-9]+\.set_buffer_scale\([02-9]' "$trace" || fail "a buffer scale other than 1"
grep -qE -- '-> wp_viewport@[0-9]+\.set_destination\(1280, 720\)' "$trace" ||
  fail "the picture is not shown at the logical size 1280x720"
# Every buffer made is the output's device size.
sizes=$(grep -oE -- '-> wl_shm_pool@[0-9]+\.create_buffer\(new id wl_buffer@[0-9]+, 0, [0-9]+, [0-9]+' "$trace" |
  grep -oE '[0-9]+, [0-9]+$' | sort -u || true)
[[ $sizes == "1920, 1080" ]] || fail "buffers of other sizes than the device's 1920x1080: $sizes"
note "at scale 1.5 on KWin: buffers of the device's 1920x1080 pixels, shown at 1280x720 logical"
