#!/usr/bin/env bash
# The idle watcher on a compositor that tells no idle time (Weston 10 offers neither
# ext_idle_notifier_v1 nor org_kde_kwin_idle) and with no GNOME on the bus: it ends at once with
# one line naming what is missing, status 1, and starts no saver.
source "$(dirname "$0")/wayland_lib.sh"
(exec_as_user weston --backend=headless-backend.so --use-pixman --width=640 --height=480 \
  --socket=quorvels-weston --no-config --idle-time=0 \
  </dev/null >"$OUT/weston.log" 2>&1) &
COMPOSITOR_PID=$!
wait_until 15 test -S "$XDG_RUNTIME_DIR/quorvels-weston" || { cat "$OUT/weston.log" >&2; fail "no weston"; }
export WAYLAND_DISPLAY=quorvels-weston
USER_ENV+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
wait_until 15 as_user "$IDLE_PROBE" offers || fail "weston does not answer"
[[ -z $(as_user "$IDLE_PROBE" offers | grep -E 'ext_idle_notifier_v1|org_kde_kwin_idle') ]] ||
  fail "weston offers an idle protocol after all: $(as_user "$IDLE_PROBE" offers)"

# Here the toolkit opens its own Wayland connection, and keeps its registry's proxies past exit:
# only the slow unwinder sees their toolkit frames, which the sanitizer build's leak list names.
start_bg watcher env LSAN_OPTIONS="${LSAN_OPTIONS:-}:fast_unwind_on_malloc=0" "$QUORVELS" --idle --wait 1
wait_exit "$BG_PID" 30 || fail "the watcher runs on a compositor that tells no idle time"
((EXIT_STATUS == 1)) || fail "the watcher ended with status $EXIT_STATUS, not 1"
[[ $(err_of watcher) == "quorvels: --idle: the Wayland compositor offers neither ext_idle_notifier_v1 nor org_kde_kwin_idle" ]] ||
  fail "the watcher said [$(err_of watcher)]"
note "on weston the watcher ends with one line naming the protocols it lacks, status 1"
