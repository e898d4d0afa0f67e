#!/usr/bin/env bash
# A run repairs a damaged or out-of-range settings file in place, as LoadSettings does, and
# keeps what was valid.
source "$(dirname "$0")/lib.sh"
start_x 640x480

mkdir -p "$(dirname "$STORE_FILE")"
printf '%s\n' 'Speed=10' 'Wiggliness=x' 'MinSize=100' 'MinGrain=05' 'MaxGrain=2' \
  'MaxContrast=30' 'this line is damaged' 'ClearFreq=0' >"$STORE_FILE"

title_window host "Preview Host" 200x150+10+10
start_bg preview "$QUORVELS" /p "$WINDOW_ID"
# It draws once it has read (and repaired) the settings.
wait_until 10 painted "$WINDOW_ID" || fail "the preview drew nothing: $(err_of preview)"
kill "$WINDOW_PID"
wait_exit "$BG_PID" 5 || fail "the preview did not end"
((EXIT_STATUS == 0)) || fail "exit status $EXIT_STATUS"
expect_quiet preview

value() { grep -i "^$1=" "$STORE_FILE" | head -n1 | cut -d= -f2-; }
[[ $(value Speed) == 5 ]] || fail "Speed not repaired: $(value Speed)"
[[ $(value Wiggliness) == 4 ]] || fail "Wiggliness not repaired: $(value Wiggliness)"
[[ $(value MinSize) == 100 ]] || fail "valid MinSize rewritten: $(value MinSize)"
[[ $(value MaxSize) == 100 ]] || fail "MaxSize not raised to MinSize: $(value MaxSize)"
[[ $(value MinGrain) == 05 ]] || fail "valid MinGrain rewritten: $(value MinGrain)"
[[ $(value MaxGrain) == 13 ]] || fail "MaxGrain not repaired: $(value MaxGrain)"
[[ $(value MaxContrast) == 11 ]] || fail "MaxContrast not repaired: $(value MaxContrast)"
[[ $(value ClearFreq) == 0 ]] || fail "valid ClearFreq rewritten: $(value ClearFreq)"
grep -q "^this line is damaged$" "$STORE_FILE" || fail "the damaged line was lost"
note "the run repaired the settings file and kept the valid values"

# A second run finds nothing to repair and leaves the file as it is.
cp "$STORE_FILE" "$E2E_WORK/after_first.ini"
title_window host2 "Preview Host" 200x150+10+10
start_bg preview2 "$QUORVELS" /p "$WINDOW_ID"
wait_until 10 painted "$WINDOW_ID" || fail "the second preview drew nothing: $(err_of preview2)"
kill "$WINDOW_PID"
wait_exit "$BG_PID" 5 || fail "the second preview did not end"
cmp -s "$STORE_FILE" "$E2E_WORK/after_first.ini" || fail "the second run changed the file"
note "a repaired file is left alone"
