# shellcheck shell=bash
# The checks of the idle monitor on a running compositor, shared by the tests of each one
# (sourced after its lib): idle_probe watches through WaylandIdleMonitor and prints what it is
# told; the test's own input and idle inhibitor must show in what it prints.

# lines_of NAME LINE: how many times LINE stands in the probe NAME's output.
lines_of() { grep -cx "$2" "$OUT/$1.out" || true; }
# has_lines NAME LINE COUNT: true once LINE stands COUNT times in NAME's output.
has_lines() { (($(lines_of "$1" "$2") >= $3)); }

# stays_without NAME LINE SECONDS: true when LINE has not come in NAME's output for SECONDS.
# Nothing is awaited here: that the compositor holds idle off shows only as an idle that does
# not come, over several times the watch's timeout.
stays_without() {
  local end=$((SECONDS + $3))
  while ((SECONDS < end)); do
    if has_lines "$1" "$2" 1; then return 1; fi
    sleep 0.2
  done
  ! has_lines "$1" "$2" 1
}

# check_idle_monitor PROTOCOL SOURCE INPUT...: a watch of a second on PROTOCOL (ext, kde, or
# empty for the monitor's choice) reports its SOURCE, goes idle, resumes on the command INPUT,
# goes idle again; an idle inhibitor's window holds idle off, and its release lets it come.
check_idle_monitor() {
  local protocol=$1 source=$2
  shift 2
  local name=watch-${protocol:-any}
  start_bg "$name" "$IDLE_PROBE" watch 1000 $protocol
  local watch=$BG_PID
  wait_until 20 grep -qx "source $source" "$OUT/$name.out" ||
    fail "the monitor ($protocol) does not watch through $source: $(cat "$OUT/$name.out" "$OUT/$name.err")"
  wait_until 30 has_lines "$name" idle 1 || fail "$source: no idle after a second without input"
  "$@" || fail "the input command failed: $*"
  wait_until 20 has_lines "$name" resumed 1 || fail "$source: input after idle did not resume"
  wait_until 30 has_lines "$name" idle 2 || fail "$source: no idle again after the input"
  note "$source: idle after the timeout, resumed on input, idle again after the next timeout"
  kill "$watch"

  start_bg inhibit-$name "$IDLE_PROBE" inhibit
  local inhibitor=$BG_PID
  wait_until 20 grep -qx inhibiting "$OUT/inhibit-$name.out" ||
    fail "the inhibitor's window did not show: $(err_of "inhibit-$name")"
  start_bg "held-$name" "$IDLE_PROBE" watch 1000 $protocol
  watch=$BG_PID
  wait_until 20 grep -qx "source $source" "$OUT/held-$name.out" || fail "the second watch did not start"
  stays_without "held-$name" idle 6 || fail "$source: idle came while an idle inhibitor was held"
  kill -USR1 "$inhibitor"
  wait_until 20 grep -qx released "$OUT/inhibit-$name.out" || fail "the inhibitor was not released"
  wait_until 30 has_lines "held-$name" idle 1 || fail "$source: no idle after the inhibitor's release"
  note "$source: an idle inhibitor holds idle off for 6 s, and idle comes once it is released"
  kill "$watch" "$inhibitor"
}
