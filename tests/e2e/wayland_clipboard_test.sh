#!/usr/bin/env bash
# Ctrl then K in the saver on Wayland (headless sway) puts the screen's picture on the
# clipboard as image/png; the picture stays pasteable after the saver has exited.
source "$(dirname "$0")/wayland_lib.sh"
start_sway "output HEADLESS-1 resolution 640x480"

paste_png() { as_user timeout 10 wl-paste --no-newline --type image/png; }
offers_png() { as_user timeout 5 wl-paste --list-types 2>/dev/null | grep -qx image/png; }

# Slow steps, so that the screen can be caught between two.
printf '%s\n' 'Speed=1' >"$STORE_FILE"
start_bg saver "$QUORVELS" /s
saver=$BG_PID
wait_until 10 changes_within 1 HEADLESS-1 || fail "no saver picture: $(err_of saver)"
! offers_png || fail "a picture was on the clipboard before the copy"

# The copy is the picture of its moment: take it between two equal screenshots, so that no
# step was drawn in between.
copied=
for attempt in 1 2 3 4 5 6; do
  shot HEADLESS-1 before.png
  # -M alone only changes the modifier state; -k Control_L strikes the key itself, as a person
  # does before K.
  as_user wtype -M ctrl -k Control_L k -m ctrl || fail "wtype failed"
  wait_until 5 offers_png || fail "nothing on the clipboard after Ctrl then K"
  shot HEADLESS-1 after.png
  paste_png >"$OUT/during.png"
  if [[ $("$PNG_PROBE" differ "$OUT/before.png" "$OUT/after.png") == 0 ]]; then
    copied=yes
    break
  fi
  note "a step fell between the screenshots (attempt $attempt); again"
  sleep 0.2
done
[[ -n $copied ]] || fail "never caught the screen still around a copy"
running "$saver" || fail "the copy ended the saver"
[[ $("$PNG_PROBE" size "$OUT/during.png") == 640x480 ]] ||
  fail "copy size $("$PNG_PROBE" size "$OUT/during.png")"
[[ $("$PNG_PROBE" differ "$OUT/before.png" "$OUT/during.png") == 0 ]] ||
  fail "the copy differs from the screen"
note "Ctrl then K copies the screen's picture as image/png while the saver runs on"

as_user "$VIRTUAL_POINTER" click
wait_exit "$saver" 5 || fail "a button did not end the saver"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS"
[[ ! -s $OUT/saver.err ]] || fail "the saver said: $(err_of saver)"
paste_png >"$OUT/after_exit.png" || fail "nothing to paste after the saver exited"
cmp -s "$OUT/during.png" "$OUT/after_exit.png" || fail "the kept picture changed"
note "the picture stays pasteable after the saver exited"
