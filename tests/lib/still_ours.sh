# shellcheck shell=bash
# still_ours PID...: those of the PIDs that still name a process this test started, one that
# descends from the test's shell. Once a process has ended and been reaped, its PID may soon
# name another program's process (PIDs wrap quickly on a busy machine): that one is not ours
# to signal.
still_ours() {
  local pid p i stat
  for pid in "$@"; do
    [[ -n $pid ]] || continue
    p=$pid
    for ((i = 0; i < 8; i++)); do
      { stat=$(<"/proc/$p/stat"); } 2>/dev/null || break
      stat=${stat##*) }
      read -r _ p _ <<<"$stat"
      if [[ $p == "$$" ]]; then
        echo "$pid"
        break
      fi
      ((p > 1)) || break
    done
  done
}
