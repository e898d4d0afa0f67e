#!/usr/bin/env bash
# The dialog on Qt's Wayland platform at output scales 1, 2 and 3 (headless sway): its size in
# logical pixels is the same at every scale, 365x429 at the default font, as on X11 at 96 DPI,
# and it is drawn at the output's device pixels (its preview at scale 2 is not a doubled
# picture). Its Test window is full screen on the output, as on X11, drawn at device pixels.
source "$(dirname "$0")/wayland_lib.sh"
needs jq jq
start_sway "output HEADLESS-1 resolution 1280x720 scale 1"

tree() { as_user swaymsg -t get_tree -r; }
# window NAME FIELDS: the jq fields of the window with that title, or nothing.
window() { tree | jq -r --arg name "$1" ".. | objects | select(.name? == \$name) | $2"; }
shown() { [[ -n $(window "$1" .id) ]]; }

# press_until KEYS CONDITION: types KEYS (alt_t: Alt+T) until CONDITION holds, checking for a
# while after each. The seat has a keyboard only while wtype runs, and the window it enters
# may miss the first key after the new keymap: a Shift goes first.
press_until() {
  local keys=(-k Shift_L -s 300 "$1")
  [[ $1 == alt_t ]] && keys=(-k Shift_L -s 300 -M alt t -m alt)
  local try
  for try in 1 2 3 4; do
    as_user wtype "${keys[@]}"
    wait_until 5 eval "$2" && return 0
  done
  return 1
}

for setup in "1 1280x720" "2 2560x1440" "3 3840x2160"; do
  read -r scale mode <<<"$setup"
  as_user swaymsg output HEADLESS-1 resolution "$mode" scale "$scale" >/dev/null
  logical="$((${mode%x*} / scale))x$((${mode#*x} / scale))"
  output_is() { [[ $(as_user swaymsg -t get_outputs -r | jq -r '.[0] | "\(.rect.width)x\(.rect.height)"') == "$1" ]]; }
  wait_until 10 output_is "$logical" || fail "scale $scale: the output is not $logical logical"

  start_bg "dialog$scale" env LSAN_OPTIONS="${LSAN_OPTIONS:-}:fast_unwind_on_malloc=0" "$QUORVELS" /c
  dialog=$BG_PID
  wait_until 15 shown "Quorvels Configure" || fail "scale $scale: no dialog: $(err_of "dialog$scale")"
  # The size the client asked for: the dialog is a fixed-size floating window.
  sized() { [[ $(window "Quorvels Configure" '"\(.window_rect.width)x\(.window_rect.height)"') == 365x429 ]]; }
  wait_until 10 sized ||
    fail "scale $scale: the dialog is $(window "Quorvels Configure" '"\(.window_rect.width)x\(.window_rect.height)"') logical pixels, not 365x429"
  note "scale $scale ($mode): the dialog is 365x429 logical pixels"

  if ((scale == 2)); then
    # The preview sits 60 twips (8 device pixels at 192 DPI) into the client area; 320x240.
    read -r x y < <(window "Quorvels Configure" '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y)"')
    crop="320x240+$((2 * x + 8))+$((2 * y + 8))"
    sharp_preview() {
      shot HEADLESS-1 dialog.png &&
        convert "$OUT/dialog.png" -crop "$crop" +repage "$OUT/preview.png" &&
        (($("$PNG_PROBE" blocks "$OUT/preview.png") > 500))
    }
    wait_until 60 sharp_preview ||
      fail "scale 2: the preview is a doubled picture ($("$PNG_PROBE" blocks "$OUT/preview.png") mixed 2x2 blocks at $crop)"
    note "scale 2: the preview is drawn at device pixels ($("$PNG_PROBE" blocks "$OUT/preview.png") mixed 2x2 blocks)"
  fi

  # --- its Test window: full screen on the output, not a tile behind the dialog ---
  focused() { [[ $(window "Quorvels Configure" .focused) == true ]]; }
  wait_until 10 focused || fail "scale $scale: the dialog never has the keyboard"
  press_until alt_t "shown 'quorvels Screen Saver'" || fail "scale $scale: Alt+T opened no Test window"
  full_screen() {
    [[ $(window "quorvels Screen Saver" '"\(.fullscreen_mode) \(.rect.width)x\(.rect.height)"') == "1 $logical" ]]
  }
  wait_until 10 full_screen ||
    fail "scale $scale: the Test window is $(window "quorvels Screen Saver" '"mode \(.fullscreen_mode), \(.rect)"'), not full screen at $logical"
  if ((scale == 2)); then
    sharp_test() { shot HEADLESS-1 test.png && (($("$PNG_PROBE" blocks "$OUT/test.png") > 100)); }
    wait_until 60 sharp_test ||
      fail "scale 2: the Test window's picture is doubled ($("$PNG_PROBE" blocks "$OUT/test.png") mixed 2x2 blocks)"
  fi
  note "scale $scale: the Test window is full screen ($logical logical pixels)"
  press_until a "! shown 'quorvels Screen Saver'" || fail "scale $scale: a key did not end the Test window"
  running "$dialog" || fail "scale $scale: the dialog ended with its Test window"

  as_user swaymsg '[title="Quorvels Configure"] kill' >/dev/null
  wait_exit "$dialog" 10 || fail "scale $scale: closing the window did not end the dialog"
  ((EXIT_STATUS == 0)) || fail "scale $scale: dialog exit status $EXIT_STATUS: $(err_of "dialog$scale")"
  [[ ! -s $OUT/dialog$scale.err ]] || fail "scale $scale: the dialog said: $(err_of "dialog$scale")"
done
