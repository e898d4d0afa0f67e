#!/usr/bin/env bash
# The saver on a compositor without the layer shell (Weston 10, headless, pixman rendering):
# one xdg toplevel per output, full screen on that output, at the output's size, presented
# strip by strip; the desktop's panel and background are covered; SIGTERM ends it.
source "$(dirname "$0")/wayland_lib.sh"
needs weston weston weston-screenshooter
(exec_as_user weston --backend=headless-backend.so --use-pixman --width=640 --height=480 \
  --socket=quorvels-weston --no-config --idle-time=0 --debug \
  </dev/null >"$OUT/weston.log" 2>&1) &
COMPOSITOR_PID=$!
wait_until 15 test -S "$XDG_RUNTIME_DIR/quorvels-weston" || { cat "$OUT/weston.log" >&2; fail "no weston"; }
export WAYLAND_DISPLAY=quorvels-weston
USER_ENV+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY")

# weston-screenshooter (allowed by --debug) writes the screen into the folder it runs in.
weston_shot() {
  rm -f "$OUT"/wayland-screenshot-*.png
  (cd "$OUT" && as_user weston-screenshooter) || return 1
  mv "$OUT"/wayland-screenshot-*.png "$OUT/$1"
}
desktop_shown() { weston_shot desktop.png && (($("$PNG_PROBE" colours "$OUT/desktop.png") > 100)); }
wait_until 15 desktop_shown || fail "weston shows no desktop"
note "weston shows its desktop ($("$PNG_PROBE" colours "$OUT/desktop.png") colours)"

start_bg saver env WAYLAND_DEBUG=1 "$QUORVELS" /s
saver=$BG_PID
trace() { grep -E -- "$1" "$OUT/saver.err" || true; }
configured() { [[ -n $(trace 'xdg_toplevel@[0-9]+\.configure\(640, 480,') ]]; }
wait_until 10 configured ||
  fail "no full-screen configure: $(grep -v '^\[' "$OUT/saver.err")"
output=$(trace 'wl_registry@[0-9]+\.bind\([0-9]+, "wl_output"' | grep -oE 'new id \[unknown\]@[0-9]+' | grep -oE '[0-9]+$')
[[ -z $(trace 'zwlr_layer_shell') ]] || fail "a layer shell was used on weston"
(($(trace '-> xdg_wm_base@[0-9]+\.get_xdg_surface' | wc -l) == 1)) || fail "not one toplevel"
[[ -n $(trace "-> xdg_toplevel@[0-9]+\\.set_fullscreen\\(wl_output@$output\\)") ]] ||
  fail "the toplevel was not made full screen on the output (wl_output@$output)"
[[ -n $(trace '-> wl_shm_pool@[0-9]+\.create_buffer\(new id wl_buffer@[0-9]+, 0, 640, 480, 2560, 1\)') ]] ||
  fail "no buffer of the output's size"
note "one toplevel, full screen on the output, configured at its 640x480, with a buffer of that size"

strips() { trace '-> wl_surface@[0-9]+\.damage_buffer' | grep -vc 'damage_buffer(0, 0, 640, 480)'; }
presenting() { (($(strips) > 5)); }
wait_until 10 presenting || fail "the picture is not presented strip by strip"
note "the picture is presented as changed strips ($(strips) of them so far)"

weston_shot covered.png
differ=$("$PNG_PROBE" differ "$OUT/desktop.png" "$OUT/covered.png")
((differ > 640 * 480 * 95 / 100)) || fail "the desktop shows through: only $differ pixels differ"
note "the desktop's panel and background are covered ($differ of $((640 * 480)) pixels changed)"

kill -TERM "$saver"
wait_exit "$saver" 5 || fail "SIGTERM did not end the saver"
((EXIT_STATUS == 128 + 15)) || fail "status $EXIT_STATUS after SIGTERM"
[[ -z $(grep -v '^\[' "$OUT/saver.err") ]] || fail "the saver said: $(grep -v '^\[' "$OUT/saver.err")"
note "SIGTERM ends the saver by that signal"
