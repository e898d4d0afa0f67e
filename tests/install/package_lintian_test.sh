#!/usr/bin/env bash
# lintian finds no error and no warning in the package.
source "$(dirname "$0")/lib.sh"
deb=$(package_file)

status=0
lintian --fail-on error,warning --display-info "$deb" >"$WORK/lintian.out" 2>"$WORK/lintian.err" || status=$?
cat "$WORK/lintian.out"
((status == 0)) || fail "lintian (status $status):"$'\n'"$(cat "$WORK/lintian.out" "$WORK/lintian.err")"
if grep -q '^[EW]: ' "$WORK/lintian.out"; then fail "lintian reports errors or warnings"; fi
note "lintian: no errors, no warnings ($(grep -c '^I: ' "$WORK/lintian.out" || true) notes)"
