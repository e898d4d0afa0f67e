#!/usr/bin/env bash
# The saver at its fastest on headless sway (pixman, which reads a client's buffer whenever it
# repaints) and on Weston with GL (llvmpipe here): the protocol trace shows no buffer committed
# again before the compositor released it, and the releases that let the picture go on in the
# buffer it was drawn in before.
source "$(dirname "$0")/wayland_lib.sh"
printf 'Speed=9\n' >"$STORE_FILE"

# check_trace FILE WHERE: the commits of a buffer still held, counted from WAYLAND_DEBUG's
# lines: an attach stages a buffer on a surface, the commit gives it to the compositor, the
# buffer's release (or its destruction) hands it back.
check_trace() {
  local summary
  summary=$(awk '
    # The number of the first NAME@N on the line.
    function id(name) { match($0, name "@[0-9]+"); return substr($0, RSTART + length(name) + 1, RLENGTH - length(name) - 1) }
    / -> wl_surface@[0-9]+\.attach\(wl_buffer@/ { staged[id("wl_surface")] = id("wl_buffer") }
    / -> wl_surface@[0-9]+\.commit\(\)/ {
      s = id("wl_surface")
      if (s in staged) {
        b = staged[s]; delete staged[s]; commits++
        if (held[b]) early++
        held[b] = 1; used[b] = 1 } }
    /^\[[ 0-9.]+\] +wl_buffer@[0-9]+\.release\(\)/ { held[id("wl_buffer")] = 0; releases++ }
    / -> wl_buffer@[0-9]+\.destroy\(\)/ { delete held[id("wl_buffer")] }
    END { n = 0; for (b in used) n++; print commits + 0, early + 0, releases + 0, n }' "$1")
  read -r COMMITS EARLY RELEASES BUFFERS <<<"$summary"
  ((COMMITS > 60)) || fail "$2: only $COMMITS buffer commits in the trace"
  ((EARLY == 0)) || fail "$2: $EARLY of $COMMITS commits gave a buffer the compositor still held"
  ((RELEASES > 0)) || fail "$2: no release in $COMMITS commits"
  note "$2: $COMMITS commits, none of a held buffer; $RELEASES releases; $BUFFERS buffers"
}

# --- sway, pixman ---
start_sway "output HEADLESS-1 resolution 640x480"
start_bg sway_saver env WAYLAND_DEBUG=1 "$QUORVELS" /s
saver=$BG_PID
wait_until 15 changes_within 1 HEADLESS-1 || fail "sway: the picture does not change"
commits() { grep -cE -- '-> wl_surface@[0-9]+\.commit\(\)' "$OUT/$1.err" || true; }
enough() { (($(commits "$1") > 200)); }
wait_until 30 enough sway_saver || fail "sway: $(commits sway_saver) commits"
running "$saver" || fail "sway: the saver ended"
kill "$saver"
wait "$saver" 2>/dev/null || true
check_trace "$OUT/sway_saver.err" "sway (pixman)"
kill "$COMPOSITOR_PID"
wait "$COMPOSITOR_PID" 2>/dev/null || true
COMPOSITOR_PID=

# --- Weston, GL ---
(exec_as_user weston --backend=headless-backend.so --use-gl --width=640 --height=480 \
  --socket=quorvels-weston-gl --no-config --idle-time=0 \
  </dev/null >"$OUT/weston.log" 2>&1) &
COMPOSITOR_PID=$!
wait_until 15 test -S "$XDG_RUNTIME_DIR/quorvels-weston-gl" ||
  { cat "$OUT/weston.log" >&2; fail "no weston"; }
USER_ENV+=(WAYLAND_DISPLAY=quorvels-weston-gl)
grep -qi "gl renderer\|EGL" "$OUT/weston.log" || note "weston's log names no GL renderer"
start_bg weston_saver env WAYLAND_DEBUG=1 "$QUORVELS" /s
saver=$BG_PID
wait_until 30 enough weston_saver || fail "weston: $(commits weston_saver) commits: $(grep -v '^\[' "$OUT/weston_saver.err" | head -5)"
running "$saver" || fail "weston: the saver ended"
kill "$saver"
wait "$saver" 2>/dev/null || true
check_trace "$OUT/weston_saver.err" "weston (GL)"
