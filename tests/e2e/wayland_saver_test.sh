#!/usr/bin/env bash
# The saver on a Wayland compositor (headless sway), speaking Wayland itself: it covers every
# output above everything (a swaynag bar on the top layer included), draws its picture on the
# first output at that output's device pixels (scale 2 here) and changes it, blacks out the
# second output, starts only once, and ends on the fourth pointer move.
source "$(dirname "$0")/wayland_lib.sh"
start_sway "output HEADLESS-1 resolution 1280x720 scale 2" \
  "output HEADLESS-2 resolution 640x480 position 640 0"
as_user swaymsg create_output >/dev/null
wait_until 10 has_output HEADLESS-2 || fail "no second output"

# --- a bar on the top layer, which the saver must cover ---
start_bg nag swaynag -m "A message on the top layer"
nag_seen() {
  shot HEADLESS-1 nag.png
  NAG=$("$PNG_PROBE" pixel "$OUT/nag.png" 4 4)
  [[ $NAG != 000000 ]] && (($("$PNG_PROBE" count "$OUT/nag.png" "$NAG" 0 0 1280 40) > 1280 * 20))
}
wait_until 10 nag_seen || fail "the swaynag bar did not show: $(err_of nag)"
NAG_PIXELS=$("$PNG_PROBE" count "$OUT/nag.png" "$NAG" 0 0 1280 40)
note "swaynag shows its bar ($NAG_PIXELS pixels of #$NAG in the top 40 rows)"

# With the protocol traced: the layer it asks for is what puts it above the top layer.
start_bg saver env WAYLAND_DEBUG=1 "$QUORVELS" /s
saver=$BG_PID
own_lines() { grep -v '^\[' "$OUT/saver.err" || true; }
covered() {
  shot HEADLESS-1 cover.png
  (($("$PNG_PROBE" count "$OUT/cover.png" "$NAG" 0 0 1280 40) < NAG_PIXELS / 100))
}
wait_until 10 covered || fail "the bar stayed visible over the saver: $(own_lines)"
running "$saver" || fail "the saver ended: $(own_lines)"
# A top-layer surface that comes later stays below it too.
start_bg nag2 swaynag -m "Another message, after the saver"
# A second for the bar to come up; were it to come over the saver, it would show.
sleep 1
covered || fail "a bar shown after the saver came over it"
note "the saver covers the top layer's bars, shown before and after it"
# Layer 3 is the overlay, anchors 15 the four edges, interactivity 1 the exclusive keyboard.
layers=$(grep -cE 'get_layer_surface\(new id zwlr_layer_surface_v1@[0-9]+, wl_surface@[0-9]+, wl_output@[0-9]+, 3, "quorvels"\)' "$OUT/saver.err" || true)
((layers == 2)) || fail "$layers overlay surfaces asked for, not 2"
for request in 'set_anchor(15)' 'set_exclusive_zone(-1)' 'set_keyboard_interactivity(1)'; do
  asked=$(grep -cE "zwlr_layer_surface_v1@[0-9]+\.${request//[()]/\\&}" "$OUT/saver.err" || true)
  ((asked == 2)) || fail "$asked surfaces asked for $request, not 2"
done
note "one overlay surface per output, on all four edges, over every zone, with the keyboard"

wait_until 15 changes_within 1 HEADLESS-1 || fail "the picture does not change"
note "the picture changes"
# Presents wait for the compositor: no surface commits while its frame callback is out, and
# what is damaged is the changed strips, not the whole picture each time.
early=$(awk '
  # A frame request goes out with the next commit; its callback is out from that commit on.
  match($0, /-> wl_surface@[0-9]+\.frame\(new id wl_callback@[0-9]+\)/) {
    split(substr($0, RSTART, RLENGTH), f, /[@.)]/); staged[f[2]] = f[4] }
  match($0, /^\[[ 0-9.]+\] wl_callback@[0-9]+\.done\(/) {
    split(substr($0, RSTART, RLENGTH), f, /[@.]/); c = f[length(f) - 1]
    if (c in owner) { delete pending[owner[c]]; delete owner[c] } }
  match($0, /-> wl_surface@[0-9]+\.commit\(\)/) {
    split(substr($0, RSTART, RLENGTH), f, /[@.]/); s = f[2]
    if (s in pending) early++
    if (s in staged) { pending[s] = staged[s]; owner[staged[s]] = s; delete staged[s] } }
  END { print early + 0 }' "$OUT/saver.err")
((early == 0)) || fail "$early commits went out before the frame callback came back"
frames=$(grep -cE -- '-> wl_surface@[0-9]+\.frame\(' "$OUT/saver.err" || true)
strips=$(grep -E -- '-> wl_surface@[0-9]+\.damage_buffer\(' "$OUT/saver.err" |
  grep -vcE 'damage_buffer\(0, 0, (1280, 720|640, 480)\)' || true)
((frames > 5 && strips > 5)) || fail "$frames frames, $strips strip damages"
note "presents wait for the frame callbacks ($frames frames) and damage the changed strips ($strips)"
shot HEADLESS-1 picture.png
[[ $("$PNG_PROBE" size "$OUT/picture.png") == 1280x720 ]] ||
  fail "first output's screenshot is $("$PNG_PROBE" size "$OUT/picture.png")"
mixed=$("$PNG_PROBE" blocks "$OUT/picture.png")
# A picture drawn at 640x360 and doubled by the compositor has not one mixed block.
((mixed > 100)) || fail "the picture is doubled at scale 2: only $mixed mixed 2x2 blocks"
note "the picture is drawn at the scale-2 output's device pixels ($mixed mixed 2x2 blocks)"

shot HEADLESS-2 second.png
black=$("$PNG_PROBE" count "$OUT/second.png" 000000)
((black == 640 * 480)) || fail "the second output is not black: $black of $((640 * 480)) pixels"
note "the second output is black"

# --- the instance rule: a second saver starts nothing ---
as_user timeout 10 "$QUORVELS" /s >"$OUT/second.out" 2>"$OUT/second.err" ||
  fail "the second /s ended with status $?: $(cat "$OUT/second.err")"
[[ ! -s $OUT/second.err ]] || fail "the second /s said: $(cat "$OUT/second.err")"
running "$saver" || fail "the first saver ended with the second"
note "a second /s ends at once and leaves the first running"

# --- every pointer move counts: three keep the saver, the fourth ends it ---
as_user "$VIRTUAL_POINTER" move 3 || fail "the virtual pointer failed"
# Half a second in which they would end it, were they four.
sleep 0.5
running "$saver" || fail "three pointer moves ended the saver"
as_user "$VIRTUAL_POINTER" move 1
wait_exit "$saver" 5 || fail "the fourth pointer move did not end the saver"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS: $(own_lines)"
[[ -z $(own_lines) ]] || fail "the saver said: $(own_lines)"
note "three pointer moves leave the saver running, the fourth ends it (status 0)"

wait_until 5 nag_seen || fail "the bar did not come back after the saver"
note "the saver's surfaces are gone with it"
