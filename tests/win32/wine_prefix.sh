#!/usr/bin/env bash
# The Wine prefix the Windows tests share: "start" makes it afresh, "stop" ends its server and
# the prefix's background processes. WINEPREFIX (and WINEARCH) come from the environment.
set -euo pipefail
source "$(dirname "$0")/../lib/needs.sh"
needs wine wine wineboot wineserver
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
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
