#!/usr/bin/env bash
# The dialog's etched frames, read back from screenshots at 96, 144 and 192 DPI (15, 10 and
# 7.5 twips per pixel): five frames, each one's heading on its top line and its controls
# inside both of its etched lines; at 96 DPI exactly where the layout puts them.
source "$(dirname "$0")/lib.sh"
ETCHED_FRAMES=$BUILD_DIR/etched_frames
start_x 1600x1200

# Each frame: "name heading-left heading-top heading-height" and the controls inside it as
# "left top width height", in twips.
GROUPS_TABLE='
Borders 3180 2700 195
  3180 3060 930 195   4200 3000 315 300   4500 3000 255 305   4800 3060 555 195
  3180 3480 990 195   4200 3420 315 300   4500 3420 255 305   4800 3480 555 195
Outer 180 1920 195
  180 2220 1395 195   180 2445 2655 315   180 2805 1275 315   1560 2805 1275 315
  300 3480 810 195    1200 3420 375 300   1560 3420 255 305   1920 3480 855 195
  300 5880 810 195    1200 5820 375 300   1560 5820 255 305   1920 5880 855 195
Size 300 3225 195
  300 3480 810 195    1200 3420 375 300   1560 3420 255 305   1920 3480 855 195
  300 3840 810 195    1200 3780 375 300   1560 3780 255 305   1920 3840 855 195
Graininess 300 4245 195
  300 4500 810 195    1200 4440 375 300   1560 4440 255 305   1920 4500 855 195
  300 4860 810 195    1200 4800 375 300   1560 4800 255 305   1920 4860 855 195
Depth 300 5265 195
  300 5520 810 195    1200 5460 375 300   1560 5460 255 305   1920 5520 855 195
  300 5880 810 195    1200 5820 375 300   1560 5820 255 305   1920 5880 855 195
'

# check_frames FRAMES_FILE TWIPS_PER_PIXEL: prints one line per fault, nothing when all hold.
check_frames() {
  awk -v tpp="$2" -v table="$GROUPS_TABLE" '
    function even(v, f, d) { f = int(v); d = v - f; if (d > 0.5 || (d == 0.5 && f % 2)) f++; return f }
    { fl[NR] = $1; ft[NR] = $2; fr[NR] = $3; fb[NR] = $4 }
    END {
      if (NR != 5) print NR " frames found, not 5"
      n = split(table, w, /[ \n]+/)
      for (i = 1; i <= n; i++) {
        if (w[i] == "") continue
        if (w[i] ~ /^[A-Z]/) {
          name = w[i]; hx = even(w[i + 1] / tpp); ht = even(w[i + 2] / tpp)
          hb = ht + even(w[i + 3] / tpp); i += 3
          # The frame whose top line runs through the heading.
          f = 0
          for (k = 1; k <= NR; k++) if (ft[k] > ht && ft[k] < hb && fl[k] < hx && fr[k] > hx) f = k
          if (!f) print name ": no frame has its heading (" hx "," ht "-" hb ") on its top line"
          continue
        }
        if (!f) { i += 3; continue }
        l = even(w[i] / tpp); t = even(w[i + 1] / tpp)
        r = l + even(w[i + 2] / tpp); b = t + even(w[i + 3] / tpp); i += 3
        if (l < fl[f] + 2 || t < ft[f] + 2 || r > fr[f] - 2 || b > fb[f] - 2)
          print name " frame " fl[f] "," ft[f] "-" fr[f] "," fb[f] " cuts a control at " l "," t "-" r "," b
      }
    }' "$1"
}

for dpi in 96 144 192; do
  echo "Xft.dpi: $dpi" | xrdb -merge
  start_bg "dialog_$dpi" "$QUORVELS" /c
  dialog=$BG_PID
  wait_ready "Quorvels Configure"
  id=$(window_by_title "Quorvels Configure")
  # The dialog has five frames: once they are all drawn, it is read.
  frames_drawn() {
    shot "$E2E_WORK/dialog_$dpi.png" "$id"
    "$ETCHED_FRAMES" "$E2E_WORK/dialog_$dpi.png" >"$E2E_WORK/frames_$dpi.txt"
    (($(wc -l <"$E2E_WORK/frames_$dpi.txt") == 5))
  }
  wait_until 10 frames_drawn || true
  tpp=$(awk -v d="$dpi" 'BEGIN { print 1440 / d }')
  faults=$(check_frames "$E2E_WORK/frames_$dpi.txt" "$tpp")
  [[ -z $faults ]] || fail "at $dpi DPI: $faults (frames: $(tr '\n' ';' <"$E2E_WORK/frames_$dpi.txt"))"
  if ((dpi == 96)); then
    expected=$'4 134 197 425\n204 186 361 257\n12 221 189 280\n12 289 189 348\n12 357 189 416'
    [[ $(sort -n "$E2E_WORK/frames_$dpi.txt") == "$(sort -n <<<"$expected")" ]] ||
      fail "frames at 96 DPI: $(tr '\n' ';' <"$E2E_WORK/frames_$dpi.txt")"
  fi
  xdotool key Escape
  wait_exit "$dialog" 5 || fail "the dialog did not close at $dpi DPI"
  expect_quiet "dialog_$dpi"
  note "at $dpi DPI the five frames enclose their controls ($(tr '\n' ';' <"$E2E_WORK/frames_$dpi.txt"))"
done
