#!/usr/bin/env bash
# Ctrl then K in the saver on Wayland (headless sway) puts the screen's picture on the
# clipboard as image/png; the picture stays pasteable after the saver has exited.
source "$(dirname "$0")/wayland_lib.sh"
needs wl-clipboard wl-copy wl-paste
start_sway "output HEADLESS-1 resolution 640x480"

paste_png() { as_user timeout 10 wl-paste --no-newline --type image/png; }
offers_png() { as_user timeout 5 wl-paste --list-types 2>/dev/null | grep -qx image/png; }

# Slow steps, so that the screen can be caught between two.
printf '%s\n' 'Speed=1' >"$STORE_FILE"
# Ctrl then K, again and again. wtype's keyboard must exist before the saver takes the
# keyboard: one made later comes with a keymap of its own, and the compositor hands the saver
# the new keymap with the key already down, as held at entry rather than pressed. (-M alone
# only changes the modifier state; -k Control_L strikes the key itself, as a person does
# before K.)
strokes=()
for ((i = 0; i < 8; i++)); do strokes+=(-s 1200 -M ctrl -k Control_L k -m ctrl); done
start_bg keys wtype -s 1500 "${strokes[@]}"
keys=$BG_PID
# Traced, so that a failure shows what reached the saver's keyboard.
start_bg saver env WAYLAND_DEBUG=1 "$QUORVELS" /s
saver=$BG_PID
own_lines() { grep -v '^\[' "$OUT/saver.err" || true; }
keyboard() { grep -E 'wl_keyboard@[0-9]+\.(enter|leave|key|modifiers|keymap)' "$OUT/saver.err" | tail -n 12; }
wait_until 10 changes_within 1 HEADLESS-1 || fail "no saver picture: $(own_lines)"

# The copy is the picture of its moment: each new one is compared with the screen at once, and
# one that no step fell after proves the copy equals the screen.
copied=
copies=0
: >"$OUT/last.png"
while running "$keys" || offers_png; do
  if offers_png && paste_png >"$OUT/during.png" && ! cmp -s "$OUT/during.png" "$OUT/last.png"; then
    shot HEADLESS-1 screen.png
    copies=$((copies + 1))
    if [[ $("$PNG_PROBE" differ "$OUT/during.png" "$OUT/screen.png") == 0 ]]; then
      copied=yes
      break
    fi
    cp "$OUT/during.png" "$OUT/last.png"
    note "a step fell between copy $copies and its screenshot; again"
  fi
  running "$keys" || break
  sleep 0.1
done
((copies > 0)) || fail "nothing on the clipboard after Ctrl then K; the saver's keyboard:
$(keyboard)
$(own_lines)"
[[ -n $copied ]] || fail "none of $copies copies caught the screen still"
running "$saver" || fail "the copy ended the saver"
[[ $("$PNG_PROBE" size "$OUT/during.png") == 640x480 ]] ||
  fail "copy size $("$PNG_PROBE" size "$OUT/during.png")"
note "Ctrl then K copies the screen's picture as image/png while the saver runs on"
# No more strokes: what is on the clipboard now is what must outlive the saver.
kill "$keys" 2>/dev/null || true
wait "$keys" 2>/dev/null || true
held() { paste_png >"$OUT/held.png"; }
wait_until 5 held || fail "the clipboard lost the picture"

as_user "$VIRTUAL_POINTER" click
wait_exit "$saver" 5 || fail "a button did not end the saver"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS"
[[ -z $(own_lines) ]] || fail "the saver said: $(own_lines)"
paste_png >"$OUT/after_exit.png" || fail "nothing to paste after the saver exited"
cmp -s "$OUT/held.png" "$OUT/after_exit.png" || fail "the kept picture changed"
note "the picture stays pasteable after the saver exited"
