# Shared set-up for the end-to-end tests, sourced by each *_test.sh with the build directory as
# its first argument. It starts a private X server on a free display (Xvfb -displayfd), keeps
# the program's settings in a private folder, and cleans everything up on exit.
set -euo pipefail

BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
QUORVELS=$BUILD_DIR/quorvels
TITLE_WINDOW=$BUILD_DIR/title_window
CURSOR_PROBE=$BUILD_DIR/cursor_probe
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvels-e2e.XXXXXX")
export XDG_CONFIG_HOME=$E2E_WORK/config
export HOME=$E2E_WORK/home
export XDG_RUNTIME_DIR=$E2E_WORK/runtime
mkdir -p "$XDG_CONFIG_HOME" "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
STORE_FILE=$XDG_CONFIG_HOME/Morwick/quorvels.ini

E2E_PIDS=()
XVFB_PID=

e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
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

# start_x [WIDTHxHEIGHT]: a fresh X server; exports DISPLAY.
start_x() {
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

# window_by_title TITLE: the id (decimal) of the first window with exactly that name.
window_by_title() {
  xdotool search --name "^$1\$" 2>/dev/null | head -n1
}

has_window() { [[ -n $(window_by_title "$1") ]]; }

# start_bg NAME COMMAND...: runs COMMAND in the background with its output in
# $E2E_WORK/NAME.out and .err; its pid goes to the variable BG_PID.
start_bg() {
  local name=$1
  shift
  "$@" >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err" &
  BG_PID=$!
  E2E_PIDS+=("$BG_PID")
}

err_of() { cat "$E2E_WORK/$1.err"; }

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

# title_window NAME TITLE [ARGS...]: a test window; its id (decimal) goes to WINDOW_ID.
title_window() {
  local name=$1
  shift
  start_bg "$name" "$TITLE_WINDOW" "$@"
  WINDOW_PID=$BG_PID
  wait_until 10 test -s "$E2E_WORK/$name.out" || fail "test window $name did not appear"
  WINDOW_ID=$(head -n1 "$E2E_WORK/$name.out")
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

# The program says nothing on stderr in a normal run; in particular no X error.
expect_quiet() {
  local name=$1
  if [[ -s $E2E_WORK/$name.err ]]; then
    cat "$E2E_WORK/$name.err" >&2
    fail "$name wrote to stderr"
  fi
}

# colour_count FILE RRGGBB: how many pixels of the image have exactly that colour.
colour_count() {
  # Pixels of that colour become transparent; the alpha channel then counts them. (Painting
  # them white would count white and black wrongly.) Full precision, for whole-screen counts.
  convert "$1" -alpha off -transparent "#$2" -alpha extract -precision 16 \
    -format "%[fx:round((1-mean)*w*h)]" info:
}

# changes_within SECONDS WINDOW BASE MIN: true once a screenshot of WINDOW (or root) differs
# from the image BASE in more than MIN pixels; the last count goes to CHANGED. A sweep can
# be thin for a while, so this looks again until the time is up instead of once.
changes_within() {
  local limit=$1 window=$2 base=$3 min=$4
  local end=$((SECONDS + limit))
  CHANGED=0
  while ((SECONDS <= end)); do
    sleep 0.5
    shot "$E2E_WORK/changes.png" "$window"
    CHANGED=$(differing_pixels "$base" "$E2E_WORK/changes.png")
    ((CHANGED > min)) && return 0
  done
  return 1
}

# start_watched NAME COMMAND...: like start_bg, and records how the command ended, as its
# parent's wait status tells it: "exit N" or "signal N" (a shell's $? cannot tell exit 143 from
# SIGTERM). BG_PID is the command's own pid. Perl's POSIX module comes with every Debian.
start_watched() {
  local name=$1
  shift
  rm -f "$E2E_WORK/$name.pid" "$E2E_WORK/$name.status"
  perl -MPOSIX -e '
    my ($pid_file, $status_file) = splice(@ARGV, 0, 2);
    my $pid = fork() // die "fork: $!";
    if ($pid == 0) { exec { $ARGV[0] } @ARGV; exit 127; }
    open(my $p, ">", $pid_file) or die; print $p "$pid\n"; close $p;
    waitpid($pid, 0);
    my $end = WIFSIGNALED($?) ? "signal " . WTERMSIG($?) : "exit " . WEXITSTATUS($?);
    open(my $s, ">", "$status_file.tmp") or die; print $s "$end\n"; close $s;
    rename("$status_file.tmp", $status_file) or die;
  ' "$E2E_WORK/$name.pid" "$E2E_WORK/$name.status" "$@" \
    >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err" &
  E2E_PIDS+=("$!")
  wait_until 5 test -s "$E2E_WORK/$name.pid" || fail "$name did not start"
  BG_PID=$(cat "$E2E_WORK/$name.pid")
  E2E_PIDS+=("$BG_PID")
}

# wait_ended NAME SECONDS: waits for a command started with start_watched to end; its end
# ("exit N" or "signal N") goes to ENDED. False on time-out.
wait_ended() {
  wait_until "$2" test -s "$E2E_WORK/$1.status" || return 1
  ENDED=$(cat "$E2E_WORK/$1.status")
}
