#!/usr/bin/env bash
# bench/screen_cost.sh keeps working: a short run prints every figure for the saver and the
# wake-up floor and for deco. The figures themselves are not judged here;
# the Windows build is measured by the Wine tests (tests/e2e_win32/screen_cost_test.sh).
source "$(dirname "$0")/lib.sh"
script=$(dirname "$0")/../../bench/screen_cost.sh
out=$E2E_WORK/bench.out
"$script" --seconds 1 --rounds 1 --warmup 0.5 --size 640x480 --speed 9 --no-windows --host x11 "$BUILD_DIR" >"$out" 2>&1 ||
  { cat "$out" >&2; fail "the benchmark failed"; }
line=$(grep '^  quorvels /s speed 9: ' "$out") || { cat "$out" >&2; fail "no line for the saver"; }
for figure in cpu program xserver memory_images; do
  grep -Eq "$figure=[0-9]+\.[0-9]+" <<<"$line" || fail "no $figure figure: $line"
done
grep -Eq 'wakeups=[0-9]+/s all_threads=[0-9]+/s' <<<"$line" || fail "no wake-ups: $line"
# The probe saw the saver's first picture after its window's map.
grep -Eq 'first_ms=[0-9]+\.[0-9]' <<<"$line" || fail "no first picture measured: $line"
grep -q '^| quorvels /s speed 9 ' "$out" || fail "no summary table"
# The wake-up floor is measured in the same run, beside the saver.
grep -Eq '^  wake-ups 1000/s: cpu=[0-9]+\.[0-9]+% program=[0-9]+\.[0-9]+%' "$out" ||
  fail "the wake-up floor was not measured"
note "the benchmark prints the saver's figures"
grep -Eq '^  deco -root: cpu=[0-9]+\.[0-9]+%' "$out" || fail "deco was not measured"
note "deco measured beside it"
# On sway, the same figures with the compositor in the X server's place.
"$script" --seconds 1 --rounds 1 --warmup 0.5 --size 640x480 --speed 9 --host sway "$BUILD_DIR" \
  >"$out" 2>&1 || { cat "$out" >&2; fail "the benchmark failed on sway"; }
line=$(grep '^  quorvels /s speed 9 (sway): ' "$out") || { cat "$out" >&2; fail "no line on sway"; }
grep -Eq 'cpu=[0-9.]+% program=[0-9.]+% sway=[0-9.]+% .*memory_images=[0-9.]+ wakeups=[0-9]+/s' <<<"$line" ||
  fail "figures missing on sway: $line"
note "the benchmark measures the saver on sway"
