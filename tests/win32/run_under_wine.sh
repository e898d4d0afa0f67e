#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest: run_under_wine.sh PROGRAM [ARGUMENT...].
# Its output goes through a file, because the processes Wine starts on the program's behalf
# (services, the desktop) inherit the program's output and outlive it: on a pipe, CTest would
# wait for them to close it.
set -uo pipefail
source "$(dirname "$0")/../lib/needs.sh"
needs wine wine
log=$(mktemp)
trap 'rm -f "$log"' EXIT
wine "$@" >"$log" 2>&1 </dev/null
status=$?
cat "$log"
exit $status
