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
  local pid ours
  # Which are still ours is settled first: ending one may leave the next without its parent.
  ours=" $(still_ours "${E2E_PIDS[@]}" "$XVFB_PID" | tr '\n' ' ') "
  for pid in "${E2E_PIDS[@]}"; do
    [[ $ours == *" $pid "* ]] && kill "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [[ -n $XVFB_PID && $ours == *" $XVFB_PID "* ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/x_helpers.sh"

# start_x [WIDTHxHEIGHT]: a fresh X server; exports DISPLAY.
start_x() { start_xvfb "$@"; }

err_of() { cat "$E2E_WORK/$1.err"; }

# title_window NAME TITLE [ARGS...]: a test window; its id (decimal) goes to WINDOW_ID.
title_window() {
  local name=$1
  shift
  start_bg "$name" "$TITLE_WINDOW" "$@"
  WINDOW_PID=$BG_PID
  wait_until 10 test -s "$E2E_WORK/$name.out" || fail "test window $name did not appear"
  WINDOW_ID=$(head -n1 "$E2E_WORK/$name.out")
}

# colour_count FILE RRGGBB: how many pixels of the image have exactly that colour.
colour_count() {
  # Pixels of that colour become transparent; the alpha channel then counts them. (Painting
  # them white would count white and black wrongly.) Full precision, for whole-screen counts.
  convert "$1" -alpha off -transparent "#$2" -alpha extract -precision 16 \
    -format "%[fx:round((1-mean)*w*h)]" info:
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
