# Shared set-up for the end-to-end tests on Wayland, sourced by each wayland_*_test.sh with the
# build directory as its first argument. It runs a private headless sway (pixman rendering, no
# input devices of its own) as an unprivileged user of the tests' own, with a private runtime
# folder and settings, and ends everything it started on exit. Every command that talks to the
# compositor runs as that user through as_user.
set -euo pipefail

BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
QUORVELS=$BUILD_DIR/quorvels
VIRTUAL_POINTER=$BUILD_DIR/virtual_pointer
IDLE_PROBE=$BUILD_DIR/idle_probe
PNG_PROBE=$BUILD_DIR/png_probe
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvels-wl.XXXXXX")
chmod 755 "$E2E_WORK"
E2E_PIDS=()
COMPOSITOR_PID=

WL_USER=quorvels-wl-test
if [[ $(id -u) -eq 0 ]]; then
  # Compositors refuse to run as root, and the saver is tested as a user runs it. Tests run
  # side by side: one makes the user while the others wait, so that none sees it half made.
  exec 9>/tmp/quorvels-wl-test-user.lock
  flock 9
  if ! id -u "$WL_USER" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
      "$WL_USER" || { echo "FAIL: cannot make the user $WL_USER" >&2; exit 1; }
  fi
  exec 9>&-
  RUN_AS=(setpriv "--reuid=$WL_USER" "--regid=$WL_USER" --clear-groups)
  OWNER=$WL_USER
else
  RUN_AS=()
  OWNER=$(id -un)
fi

export XDG_RUNTIME_DIR=$E2E_WORK/runtime
export HOME=$E2E_WORK/home
export XDG_CONFIG_HOME=$E2E_WORK/config
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" "$XDG_CONFIG_HOME/Morwick" "$E2E_WORK/out"
chmod 700 "$XDG_RUNTIME_DIR"
chown -R "$OWNER:" "$XDG_RUNTIME_DIR" "$HOME" "$XDG_CONFIG_HOME" "$E2E_WORK/out"
STORE_FILE=$XDG_CONFIG_HOME/Morwick/quorvels.ini
OUT=$E2E_WORK/out
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK

# The sanitizer build's reports: the user writes them into a folder of its own, and they are
# moved to the suite's folder at the end, where its check finds them.
SANITIZER_DIR=
if [[ ${ASAN_OPTIONS:-} == *log_path=* ]]; then
  SANITIZER_DIR=$(sed -E 's/.*log_path=([^:]*)\/[^/:]*.*/\1/' <<<"$ASAN_OPTIONS")
  mkdir -p "$E2E_WORK/sanitizer"
  chown "$OWNER:" "$E2E_WORK/sanitizer"
fi
user_options() { sed -E "s|log_path=[^:]*|log_path=$E2E_WORK/sanitizer/report|" <<<"$1"; }
USER_ENV=(PATH=/usr/local/bin:/usr/bin:/bin HOME="$HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
  XDG_CONFIG_HOME="$XDG_CONFIG_HOME" LANG=C.UTF-8)
[[ -n ${ASAN_OPTIONS:-} ]] && USER_ENV+=(ASAN_OPTIONS="$(user_options "$ASAN_OPTIONS")")
[[ -n ${UBSAN_OPTIONS:-} ]] && USER_ENV+=(UBSAN_OPTIONS="$(user_options "$UBSAN_OPTIONS")")
[[ -n ${LSAN_OPTIONS:-} ]] && USER_ENV+=(LSAN_OPTIONS="$LSAN_OPTIONS")

wl_cleanup() {
  local pid ours
  # Which are still ours is settled first: ending one may leave the next without its parent.
  ours=" $(still_ours "${E2E_PIDS[@]}" "$COMPOSITOR_PID" | tr '\n' ' ') "
  for pid in "${E2E_PIDS[@]}"; do
    [[ $ours == *" $pid "* ]] && kill "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  # A compositor that needs more than a signal to its pid names its own way to stop.
  if [[ -n ${COMPOSITOR_STOP:-} ]]; then
    "$COMPOSITOR_STOP"
  elif [[ -n $COMPOSITOR_PID && $ours == *" $COMPOSITOR_PID "* ]]; then
    kill "$COMPOSITOR_PID" 2>/dev/null || true
    wait "$COMPOSITOR_PID" 2>/dev/null || true
  fi
  # The clipboard holders (wl-copy) left behind by the runs end with the compositor.
  if [[ -n $SANITIZER_DIR && -d $E2E_WORK/sanitizer ]]; then
    cp "$E2E_WORK"/sanitizer/* "$SANITIZER_DIR"/ 2>/dev/null || true
  fi
  # A desktop's document portal mounts a FUSE file system in the runtime folder, which stays
  # mounted when the portal is killed: it goes before the folder does.
  local mounted
  while read -r mounted; do umount -l "$mounted" 2>/dev/null || true; done < <(
    awk -v work="$E2E_WORK/" 'index($2, work) == 1 { print $2 }' /proc/mounts)
  # What cannot go is said, and the cleanup goes on: the caller's trap ends its X server after.
  [[ -n ${KEEP_WORK:-} ]] || rm -rf "$E2E_WORK" || echo "note: $E2E_WORK could not be removed" >&2
}
trap wl_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
note() { echo "ok: $*"; }

# as_user COMMAND...: runs COMMAND as the test user in the session's environment. In the
# background, run it as (exec_as_user ...) &: then $! is the command itself, not a shell that
# a kill would end and leave the command running.
as_user() { "${RUN_AS[@]}" env -i "${USER_ENV[@]}" "$@"; }
exec_as_user() { exec "${RUN_AS[@]}" env -i "${USER_ENV[@]}" "$@"; }

source "$(dirname "${BASH_SOURCE[0]}")/../lib/wait_until.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/still_ours.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/needs.sh"
needs sway sway swaymsg swaynag
needs grim grim
needs wtype wtype
needs mount umount
running() { kill -0 "$1" 2>/dev/null; }

# start_bg NAME COMMAND...: COMMAND as the user in the background, output in $OUT/NAME.out and
# .err; its pid in BG_PID.
start_bg() {
  local name=$1
  shift
  (exec_as_user "$@" </dev/null >"$OUT/$name.out" 2>"$OUT/$name.err") &
  BG_PID=$!
  E2E_PIDS+=("$BG_PID")
}
err_of() { cat "$OUT/$1.err"; }

# wait_exit PID SECONDS: true once PID has ended; its exit status goes to EXIT_STATUS.
wait_exit() {
  wait_until "$2" bash -c "! kill -0 $1 2>/dev/null" || return 1
  EXIT_STATUS=0
  wait "$1" || EXIT_STATUS=$?
  return 0
}

# start_sway CONFIG_LINES: a headless sway with one output (HEADLESS-1) and the given config;
# exports WAYLAND_DISPLAY and SWAYSOCK.
start_sway() {
  printf '%s\n' "$@" >"$E2E_WORK/sway.conf"
  chmod 644 "$E2E_WORK/sway.conf"
  (exec_as_user WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$E2E_WORK/sway.conf" </dev/null >"$OUT/sway.log" 2>&1) &
  COMPOSITOR_PID=$!
  wait_until 15 compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" ||
    { cat "$OUT/sway.log" >&2; fail "sway did not start"; }
  local socket
  socket=$(compgen -G "$XDG_RUNTIME_DIR/wayland-*" | grep -v lock | head -n1)
  export WAYLAND_DISPLAY=${socket##*/}
  export SWAYSOCK
  SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n1)
  USER_ENV+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY" SWAYSOCK="$SWAYSOCK")
  wait_until 10 as_user swaymsg -t get_outputs || fail "sway does not answer"
}

# output_names: the outputs sway has, one a line.
output_names() { as_user swaymsg -t get_outputs -r | grep -o '"name": "[^"]*"' | cut -d'"' -f4; }

has_output() { output_names | grep -qx "$1"; }

# shot OUTPUT FILE: a screenshot of one output, at its device pixels.
shot() { as_user grim -o "$1" "$OUT/$2"; }

# changes_within SECONDS OUTPUT: true once two screenshots of OUTPUT a moment apart differ.
changes_within() {
  local end=$((SECONDS + $1 * 3)) # as generous as wait_until
  shot "$2" change_a.png
  while ((SECONDS <= end)); do
    sleep 0.3
    shot "$2" change_b.png
    if ! cmp -s "$OUT/change_a.png" "$OUT/change_b.png" &&
      [[ $("$PNG_PROBE" differ "$OUT/change_a.png" "$OUT/change_b.png") != 0 ]]; then
      return 0
    fi
  done
  return 1
}

