#!/usr/bin/env bash
# A run under Wine repairs bad settings in the registry key in place, as LoadSettings does,
# and keeps what was valid; a second run finds nothing to repair and changes nothing.
source "$(dirname "$0")/lib.sh"
start_x 640x480
reset_store
xdotool mousemove 10 10

reg_set "$STORE_KEY" Speed REG_SZ 10
reg_set "$STORE_KEY" Wiggliness REG_SZ x
reg_set "$STORE_KEY" MinSize REG_SZ 100
reg_set "$STORE_KEY" MinGrain REG_SZ 05
reg_set "$STORE_KEY" MaxGrain REG_SZ 2
reg_set "$STORE_KEY" MaxContrast REG_SZ 30
reg_set "$STORE_KEY" ClearFreq REG_SZ 0

run_saver() {
  start_bg "$1" wine "$SCR" /s
  local pid=$BG_PID
  wait_until 20 has_window "quorvels Screen Saver" || fail "no saver window ($1)"
  wait_ready "quorvels Screen Saver"
  xdotool key a
  wait_exit "$pid" 5 || fail "the saver did not end ($1)"
  ((EXIT_STATUS == 0)) || fail "exit status $EXIT_STATUS ($1)"
  expect_quiet "$1"
}
run_saver first

expect() {
  local name=$1 want=$2 why=$3
  [[ $(reg_type "$STORE_KEY" "$name") == REG_SZ ]] || fail "$name is not text: $(reg_type "$STORE_KEY" "$name")"
  [[ $(reg_value "$STORE_KEY" "$name") == "$want" ]] ||
    fail "$why: $name is \"$(reg_value "$STORE_KEY" "$name")\""
}
expect Speed 5 "Speed not repaired"
expect Wiggliness 4 "Wiggliness not repaired"
expect MinSize 100 "valid MinSize rewritten"
expect MaxSize 100 "MaxSize not raised to MinSize"
expect MinGrain 05 "valid MinGrain rewritten"
expect MaxGrain 13 "MaxGrain not repaired"
expect MaxContrast 11 "MaxContrast not repaired"
expect ClearFreq 0 "valid ClearFreq rewritten"
note "the run repaired the registry's settings and kept the valid values"

wine reg query "$STORE_KEY" </dev/null >"$E2E_WORK/after_first.txt" 2>/dev/null
run_saver second
wine reg query "$STORE_KEY" </dev/null >"$E2E_WORK/after_second.txt" 2>/dev/null
cmp -s "$E2E_WORK/after_first.txt" "$E2E_WORK/after_second.txt" ||
  fail "the second run changed the key: $(diff "$E2E_WORK/after_first.txt" "$E2E_WORK/after_second.txt")"
note "repaired settings are left alone"
