#!/usr/bin/env bash
# At 192 DPI (a 2048x1536 screen) under Wine one picture pixel is still one device pixel: the
# saver covers the screen exactly and the preview's child its host's client area; the dialog's
# twips become pixels at 7.5 twips per pixel, so its client area is twice its 96-DPI size.
source "$(dirname "$0")/lib.sh"
reg_set "$DESKTOP_KEY" LogPixels REG_DWORD 192
trap 'wine reg delete "$DESKTOP_KEY" /v LogPixels /f </dev/null >/dev/null 2>&1 || true; e2e_cleanup' EXIT
start_x 2048x1536
reset_store
xdotool mousemove 10 10

start_bg saver wine "$SCR" /s
wait_until 20 has_window "quorvels Screen Saver" || fail "no saver window"
info=$(xwininfo -id "$(window_by_title "quorvels Screen Saver")")
grep -q "Width: 2048" <<<"$info" && grep -q "Height: 1536" <<<"$info" ||
  fail "the saver window is not the screen's size at 192 DPI: $info"
wait_ready "quorvels Screen Saver"
xdotool key x
wait_exit "$BG_PID" 5 || fail "the saver did not end"
expect_quiet saver
note "the saver covers the 2048x1536 screen at 192 DPI"

host_window host "Preview Host" 100 100 400 300
start_bg preview wine "$SCR" /p "$WINDOW_NUMBER"
has_child() { probe children "$WINDOW_NUMBER" | grep -q '^child '; }
wait_until 20 has_child || fail "no child window in the host at 192 DPI"
children=$(probe children "$WINDOW_NUMBER")
read -r _ cw ch < <(grep '^client ' <<<"$children")
grep -q "^child [0-9-]* 0 0 $cw $ch visible=1\$" <<<"$children" ||
  fail "the child does not cover the client area ${cw}x$ch at 192 DPI: $children"
touch "$E2E_WORK/host.stop"
wait_exit "$BG_PID" 10 || fail "the preview did not end"
note "the preview's child covers its host's ${cw}x$ch client area at 192 DPI"

# The dialog's client area is 5475 x 6435 twips: 730 x 858 pixels at 7.5 twips per pixel
# (365 x 429 at 96 DPI).
start_bg dialog wine "$SCR" /c
wait_until 20 has_window "Quorvels Configure" || fail "no dialog at 192 DPI"
wait_ready "Quorvels Configure"
client_of_dialog() {
  client=$(probe children "$(probe find "Quorvels Configure")" | grep '^client ')
  [[ $client == "client 730 858" ]]
}
wait_until 10 client_of_dialog || true
[[ $client == "client 730 858" ]] || fail "the dialog's client area at 192 DPI: $client"
xdotool key Escape
wait_exit "$BG_PID" 10 || fail "the dialog did not close"
note "the dialog's client area is 730x858 pixels at 192 DPI"
