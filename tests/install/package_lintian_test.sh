#!/usr/bin/env bash
# lintian, pedantic, finds no error, no warning, no pedantic note and no hardening tag in the
# package; its plain notes are printed.
source "$(dirname "$0")/lib.sh"
deb=$(package_file)

status=0
lintian --pedantic --display-info --fail-on error,warning,pedantic "$deb" \
  >"$WORK/lintian.out" 2>"$WORK/lintian.err" || status=$?
cat "$WORK/lintian.out"
((status == 0)) || fail "lintian (status $status):"$'\n'"$(cat "$WORK/lintian.out" "$WORK/lintian.err")"
if grep -q '^[EWP]: ' "$WORK/lintian.out"; then fail "lintian reports errors, warnings or pedantic notes"; fi
# Missing hardening is only a note to lintian; for this package it is a fault.
if grep -q ' hardening-' "$WORK/lintian.out"; then fail "lintian reports missing hardening"; fi
note "lintian --pedantic: no errors, warnings, pedantic notes or hardening tags ($(grep -c '^I: ' "$WORK/lintian.out" || true) notes)"
