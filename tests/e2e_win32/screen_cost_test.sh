#!/usr/bin/env bash
# bench/screen_cost.sh measures the Windows build under Wine beside the Linux one: a short run
# prints the saver's, its Wine server's and the X server's figures, and the ratio of the two
# builds. The figures themselves are not judged here: a one-second turn holds a few clock ticks.
source "$(dirname "$0")/lib.sh"
[[ -x $LINUX_BUILD_DIR/quorvels && -x $LINUX_BUILD_DIR/first_picture_probe ]] ||
  fail "no Linux build at '$LINUX_BUILD_DIR' to measure beside"
script=$(dirname "$0")/../../bench/screen_cost.sh
out=$E2E_WORK/bench.out
"$script" --seconds 1 --rounds 1 --warmup 1 --size 640x480 --speed 9 --no-deco --no-floor \
  --windows "win=$SCR" "$LINUX_BUILD_DIR" >"$out" 2>&1 || { cat "$out" >&2; fail "the benchmark failed"; }
line=$(grep '^  win /s speed 9 (Wine): ' "$out") || { cat "$out" >&2; fail "no line for the Windows build"; }
for figure in cpu program wineserver xserver memory_images; do
  grep -Eq "$figure=[0-9]+\.[0-9]+" <<<"$line" || fail "no $figure figure: $line"
done
# The ratio's form: a figure, or "-" where a one-second turn held no clock tick of the Linux
# build (its CPU share then reads 0.00%).
grep -Eq '^win /s speed 9 \(Wine\) costs ([0-9]+\.[0-9] times quorvels /s speed 9|- times quorvels /s speed 9 \(no clock tick of quorvels /s speed 9 measured: longer turns\))$' "$out" ||
  { cat "$out" >&2; fail "no ratio line to the Linux build"; }
note "the benchmark measures the Windows build beside the Linux one"
