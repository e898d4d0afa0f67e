#!/usr/bin/env bash
# The Wine prefix the end-to-end tests share: made once per run. Its windows are the
# program's own to place ("Managed" off): there is no window manager on the tests' X servers,
# and without one Wine would wait for a manager's answer on every window it destroys.
set -euo pipefail
source "$(dirname "$0")/../lib/needs.sh"
needs wine wine wineboot wineserver
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
case "${1:-}" in
  start)
    WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    log="$WINEPREFIX.log"
    if ! wineboot -i </dev/null >"$log" 2>&1; then
      cat "$log" >&2
      exit 1
    fi
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
      </dev/null >>"$log" 2>&1
    wineserver -w
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
