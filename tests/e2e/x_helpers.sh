# Helpers for end-to-end tests on a private X server, sourced by tests/e2e/lib.sh and
# tests/e2e_win32/lib.sh after they have set E2E_WORK (the run's folder), E2E_PIDS (what the
# cleanup ends) and XVFB_PID.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

note() { echo "ok: $*"; }

# start_xvfb [WIDTHxHEIGHT]: a fresh Xvfb on a free display; exports DISPLAY.
start_xvfb() {
  local size=${1:-1024x768}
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

source "$(dirname "${BASH_SOURCE[0]}")/../lib/wait_until.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/still_ours.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/needs.sh"
# What the helpers here and most tests run on their X servers.
needs xvfb Xvfb
needs xdotool xdotool
needs imagemagick import convert compare identify
needs x11-utils xwininfo xprop xdpyinfo
needs x11-xserver-utils xrandr xset xsetroot xrdb xhost

# add_screen_modes WIDTHxHEIGHT...: modes for Xvfb's one output, which a test can then switch
# to with xrandr; Xvfb's screen cannot grow past the size it started with.
add_screen_modes() {
  local size
  for size in "$@"; do
    xrandr --newmode "$size" 0 "${size%x*}" 0 0 0 "${size#*x}" 0 0 0
    xrandr --addmode screen "$size"
  done
}

# window_by_title TITLE: the X id (decimal) of the first window with exactly that name.
window_by_title() {
  xdotool search --name "^$1\$" 2>/dev/null | head -n1
}

has_window() { [[ -n $(window_by_title "$1") ]]; }

# viewable TITLE: a window with that title is on the screen.
viewable() {
  local id
  id=$(window_by_title "$1")
  [[ -n $id ]] && xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"
}

# focused TITLE: the keyboard focus is on the window with that title, as the programs set it
# once their window is up: keys typed from now on reach it.
focused() {
  local id
  id=$(window_by_title "$1")
  [[ -n $id && $(xdotool getwindowfocus 2>/dev/null) == "$id" ]]
}

# wait_ready TITLE [SECONDS]: waits (20 s unless told) for the window with that title to be
# on the screen with the keyboard focus, ready for keys and clicks, and fails the test when it
# is not.
wait_ready() {
  wait_until "${2:-20}" focused "$1" || fail "the window '$1' did not take the keyboard focus"
  wait_until 10 viewable "$1" || fail "the window '$1' is not on the screen"
}

# colours_in WINDOW: how many colours a screenshot of the window (or root) shows.
colours_in() {
  import -window "$1" png:- 2>/dev/null | convert png:- -unique-colors -format "%w" info:
}

# painted WINDOW: something is drawn in the window: it shows more than one colour.
painted() { (($(colours_in "$1") > 1)); }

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

# The program says nothing on stderr in a normal run; in particular no X error.
expect_quiet() {
  local name=$1
  if [[ -s $E2E_WORK/$name.err ]]; then
    cat "$E2E_WORK/$name.err" >&2
    fail "$name wrote to stderr"
  fi
}

# shot FILE [WINDOW]: a screenshot of the root window or of one window.
shot() {
  import -window "${2:-root}" "$1" 2>/dev/null
}

# differing_pixels A B [GEOMETRY]: how many pixels differ (optionally within a crop).
differing_pixels() {
  local a=$1 b=$2
  if [[ $# -ge 3 ]]; then
    convert "$a" -crop "$3" +repage "$E2E_WORK/crop_a.png"
    convert "$b" -crop "$3" +repage "$E2E_WORK/crop_b.png"
    a=$E2E_WORK/crop_a.png
    b=$E2E_WORK/crop_b.png
  fi
  # compare's status says whether the images differ; the count is what matters here.
  { compare -metric AE "$a" "$b" null: 2>&1 || true; } | awk '{print int($1)}'
}

# changes_within SECONDS WINDOW BASE MIN: true once a screenshot of WINDOW (or root) differs
# from the image BASE in more than MIN pixels; the last count goes to CHANGED. A sweep can
# be thin for a while, so this looks again until the time is up instead of once.
changes_within() {
  local limit=$1 window=$2 base=$3 min=$4
  local end=$((SECONDS + limit * 3)) # as generous as wait_until
  CHANGED=0
  while ((SECONDS <= end)); do
    sleep 0.5
    shot "$E2E_WORK/changes.png" "$window"
    CHANGED=$(differing_pixels "$base" "$E2E_WORK/changes.png")
    ((CHANGED > min)) && return 0
  done
  return 1
}
