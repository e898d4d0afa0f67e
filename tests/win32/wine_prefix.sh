#!/usr/bin/env bash
# The Wine prefix the Windows tests share: "start" makes it afresh and keeps its server running
# for the run; "stop" ends the server. WINEPREFIX (and WINEARCH) come from the environment.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
export WINEPREFIX
case "${1:-}" in
  start)
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    # The server and the prefix's own background processes outlive this script: they must not
    # hold its output open, or the test would wait for them to end.
    log="$WINEPREFIX.log"
    if ! wineboot -i </dev/null >"$log" 2>&1; then
      cat "$log" >&2
      exit 1
    fi
    # A server that outlives each test saves every later program its start; it ends 60 s after
    # the last client, should the stop step never run.
    wineserver -w
    wineserver -p60 </dev/null >>"$log" 2>&1
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
