#!/usr/bin/env bash
# The dialog's text as it shows on the screen, at 96 and at 192 DPI: every caption that ends
# in a colon shows it (the font may be wider than the one the layout was made for), and each
# setting's value box holds its number in the middle, the blank rows above and below it
# within two pixels of each other.
source "$(dirname "$0")/lib.sh"
needs python3 python3
trap 'wine reg delete "$DESKTOP_KEY" /v LogPixels /f </dev/null >/dev/null 2>&1 || true; e2e_cleanup' EXIT
reset_store

for dpi in 96 192; do
  reg_set "$DESKTOP_KEY" LogPixels REG_DWORD "$dpi"
  start_x 2048x1536
  start_bg "dialog-$dpi" wine "$SCR" /c
  wait_until 20 viewable "Quorvels Configure" || fail "no dialog at $dpi DPI"
  dialog=$(probe find "Quorvels Configure")
  # Shown once the last value box holds its number.
  filled() { probe controls "$dialog" | grep -q $'^Static\t.*\t1\t11$'; }
  wait_until 20 filled || fail "the dialog's value boxes stay empty at $dpi DPI"
  sleep 1
  probe controls "$dialog" >"$E2E_WORK/controls-$dpi.txt"
  shot "$E2E_WORK/shot-$dpi.png"
  convert "$E2E_WORK/shot-$dpi.png" -colorspace Gray -depth 8 "gray:$E2E_WORK/shot-$dpi.gray"
  python3 "$(dirname "$0")/caption_marks.py" "$E2E_WORK/shot-$dpi.gray" 2048 \
    "$E2E_WORK/controls-$dpi.txt" >"$E2E_WORK/marks-$dpi.txt"
  xdotool key Escape
  wait_exit "$BG_PID" 10 || fail "the dialog did not close at $dpi DPI"

  captions=$(awk -F '\t' '$1 == "caption"' "$E2E_WORK/marks-$dpi.txt")
  values=$(awk -F '\t' '$1 == "value"' "$E2E_WORK/marks-$dpi.txt")
  [[ $(wc -l <<<"$captions") == 11 ]] || fail "$dpi DPI: not the eleven captions with colons: $captions"
  [[ $(wc -l <<<"$values") == 9 ]] || fail "$dpi DPI: not the nine value boxes: $values"
  grep -q $'^caption\tDraw Speed:\t' <<<"$captions" || fail "$dpi DPI: no Draw Speed caption: $captions"
  clipped=$(awk -F '\t' '$3 != 2 { print $2 " (" $3 " marks at its end)" }' <<<"$captions")
  [[ -z $clipped ]] || fail "$dpi DPI: captions shown without their colon: $clipped"
  off=$(awk -F '\t' '$3 == "blank" || $3 - $4 > 2 || $4 - $3 > 2 { print $2 " (" $3 " above, " $4 " below)" }' <<<"$values")
  [[ -z $off ]] || fail "$dpi DPI: value boxes whose number is not in the middle: $off"
  note "$dpi DPI: the eleven captions show their colons, the nine value boxes centre their numbers ($(awk -F '\t' 'NR == 1 { print $3 " rows above, " $4 " below" }' <<<"$values"))"
done
