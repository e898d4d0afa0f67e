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
  local pid ours
  # Which are still ours is settled first: ending one may leave the next without its parent.
  ours=" $(still_ours "${E2E_PIDS[@]}" "$XVFB_PID" | tr '\n' ' ') "
  for pid in "${E2E_PIDS[@]}"; do
    [[ $ours == *" $pid "* ]] && kill "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  # The prefix's own processes (the desktop process among them) belong to this display.
  wineserver -k 2>/dev/null || true
  if [[ -n $XVFB_PID && $ours == *" $XVFB_PID "* ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/x_helpers.sh"
needs wine wine wineserver

# wait_ready TITLE [SECONDS]: Wine's unmanaged windows leave the X focus on the pointer's
# window, and Wine hands keys on to the foreground window: a program's window is ready for
# keys and clicks once it is on the screen, drawn, and the system's foreground window.
wait_ready() {
  wait_until "${2:-20}" viewable "$1" || fail "the window '$1' is not on the screen"
  wait_until 10 painted "$(window_by_title "$1")" || fail "the window '$1' shows nothing drawn"
  wait_until 10 foreground "$1" || fail "the window '$1' is not in the foreground: $(probe foreground)"
}
foreground() { [[ $(probe foreground) == "$1" ]]; }

# start_x [WIDTHxHEIGHT]: a fresh X server; exports DISPLAY. Wine processes left from an
# earlier test (bound to its display) are ended first, and so is the X server this test
# started before, which the cleanup would no longer know of.
start_x() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [[ -n $XVFB_PID && -n $(still_ours "$XVFB_PID") ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  start_xvfb "$@"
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
  local end=$((SECONDS + 30))
  while ((SECONDS <= end)) && has_window quorvels; do
    xdotool key --window "$(window_by_title quorvels)" Return 2>/dev/null || true
    sleep 0.5
  done
  ! has_window quorvels
}
