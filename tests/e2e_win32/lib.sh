# Shared set-up for the end-to-end tests under Wine, sourced by each *_test.sh with the Windows
# build directory as its first argument (and, optionally, the Linux build directory as its
# second, for the X cursor probe). It starts a private X server on a free display (Xvfb
# -displayfd) and uses the prefix the run made once (prefix.sh), with its own Wine server
# for this display; the tests take turns in it (CTest's resource lock), and each starts from an
# empty settings key.
set -euo pipefail

BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR [LINUX_BUILD_DIR]}" && pwd)
LINUX_BUILD_DIR=${2:-}
SCR=$BUILD_DIR/Quorvels.scr
PROBE=$BUILD_DIR/win_probe.exe
PASSWORD_STUB=$BUILD_DIR/password.cpl
export WINEPREFIX=$BUILD_DIR/wineprefix-e2e
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvels-e2e-win32.XXXXXX")
STORE_KEY='HKCU\Software\VB and VBA Program Settings\Morwick\quorvels'
DESKTOP_KEY='HKCU\Control Panel\Desktop'

[[ -d $WINEPREFIX ]] || { echo "FAIL: no Wine prefix at $WINEPREFIX (prefix.sh start)" >&2; exit 1; }

E2E_PIDS=()
XVFB_PID=

e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  # The prefix's own processes (the desktop process among them) belong to this display.
  wineserver -k 2>/dev/null || true
  if [[ -n $XVFB_PID ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

note() { echo "ok: $*"; }

# start_x [WIDTHxHEIGHT]: a fresh X server; exports DISPLAY. Wine processes left from an
# earlier test (bound to its display) are ended first.
start_x() {
  local size=${1:-1024x768}
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  local fd_file=$E2E_WORK/displayfd
  : >"$fd_file"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fd_file" \
    >"$E2E_WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local i
  for ((i = 0; i < 100; i++)); do
    if [[ -s $fd_file ]]; then
      export DISPLAY=:$(head -n1 "$fd_file")
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$E2E_WORK/xvfb.log" >&2
  fail "Xvfb did not start"
}

# wait_until SECONDS COMMAND...: true once COMMAND succeeds, false after the time is up.
wait_until() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  while ((SECONDS <= end)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# window_by_title TITLE: the X id (decimal) of the first window with exactly that name.
window_by_title() {
  xdotool search --name "^$1\$" 2>/dev/null | head -n1
}

has_window() { [[ -n $(window_by_title "$1") ]]; }

# start_bg NAME COMMAND...: runs COMMAND in the background with its output in
# $E2E_WORK/NAME.out and .err; its pid goes to the variable BG_PID.
start_bg() {
  local name=$1
  shift
  "$@" </dev/null >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err" &
  BG_PID=$!
  E2E_PIDS+=("$BG_PID")
}

running() { kill -0 "$1" 2>/dev/null; }

# wait_exit PID SECONDS: waits for the process to end; sets EXIT_STATUS; false on time-out.
wait_exit() {
  local pid=$1 limit=$2
  if ! wait_until "$limit" bash -c "! kill -0 $pid"; then return 1; fi
  set +e
  wait "$pid"
  EXIT_STATUS=$?
  set -e
  return 0
}

# The program says nothing on stderr in a normal run.
expect_quiet() {
  if [[ -s $E2E_WORK/$1.err ]]; then
    cat "$E2E_WORK/$1.err" >&2
    fail "$1 wrote to stderr"
  fi
}

# probe ARGS...: runs the probe program and prints its output (without CR).
probe() { wine "$PROBE" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

# host_window NAME TITLE X Y W H: a window of the probe; its Windows number goes to
# WINDOW_NUMBER, its pid to WINDOW_PID, and creating $E2E_WORK/NAME.stop destroys it.
host_window() {
  local name=$1
  start_bg "$name" wine "$PROBE" window "$2" "$3" "$4" "$5" "$6" "$(wine_path "$E2E_WORK/$name.stop")"
  WINDOW_PID=$BG_PID
  wait_until 20 test -s "$E2E_WORK/$name.out" || fail "probe window $name did not appear"
  WINDOW_NUMBER=$(head -n1 "$E2E_WORK/$name.out" | tr -d '\r')
}

# wine_path FILE: the path as a Windows program sees it (drive Z: is /).
wine_path() { echo "Z:${1//\//\\}"; }

# shot FILE [WINDOW]: a screenshot of the root window or of one window.
shot() { import -window "${2:-root}" "$1" 2>/dev/null; }

# differing_pixels A B: how many pixels differ.
differing_pixels() {
  { compare -metric AE "$1" "$2" null: 2>&1 || true; } | awk '{print int($1)}'
}

# changes_within SECONDS BASE MIN: true once a screenshot differs from the image BASE in more
# than MIN pixels; the last count goes to CHANGED.
changes_within() {
  local limit=$1 base=$2 min=$3
  local end=$((SECONDS + limit))
  CHANGED=0
  while ((SECONDS <= end)); do
    sleep 0.5
    shot "$E2E_WORK/changes.png"
    CHANGED=$(differing_pixels "$base" "$E2E_WORK/changes.png")
    ((CHANGED > min)) && return 0
  done
  return 1
}

# "wine reg query" prints a value as four blanks, its name, four blanks, its type, four
# blanks and its data; names may hold blanks themselves.
reg_lines() { wine reg query "$1" </dev/null 2>/dev/null | tr -d '\r' | grep -E '^    .+    REG_' || true; }

# reg_value KEY NAME: the value's data ("" when missing).
reg_value() {
  reg_lines "$1" | awk -F '    ' -v name="$2" 'tolower($2) == tolower(name) { print $4 }'
}

# reg_type KEY NAME: the value's type (REG_SZ, REG_DWORD...), "" when missing.
reg_type() {
  reg_lines "$1" | awk -F '    ' -v name="$2" 'tolower($2) == tolower(name) { print $3 }'
}

# reg_names KEY: the names of the key's values, one a line, in the registry's order.
reg_names() { reg_lines "$1" | awk -F '    ' '{ print $2 }'; }

reg_set() { wine reg add "$1" /v "$2" /t "$3" /d "$4" /f </dev/null >/dev/null 2>&1; }
reg_clear() { wine reg delete "$1" /f </dev/null >/dev/null 2>&1 || true; }

# Every test starts from an empty settings key.
reset_store() { reg_clear "$STORE_KEY"; }

# close_error_box SECONDS: the program's error box ("quorvels") is there; it is answered.
close_error_box() {
  wait_until "$1" viewable quorvels || return 1
  # Return, again should the box not have taken it yet (it may still be settling on a busy
  # machine), until it has gone.
  local end=$((SECONDS + 10))
  while ((SECONDS <= end)) && has_window quorvels; do
    xdotool key --window "$(window_by_title quorvels)" Return 2>/dev/null || true
    sleep 0.5
  done
  ! has_window quorvels
}

# viewable TITLE: a window with that title is on the screen.
viewable() {
  local id
  id=$(window_by_title "$1")
  [[ -n $id ]] && xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"
}
