#!/usr/bin/env bash
# Ctrl then K in the saver puts the screen's picture on the X clipboard as an image; it stays
# pasteable after the saver has exited, held by our background server, which lets go when
# another client takes the clipboard.
source "$(dirname "$0")/lib.sh"
needs xclip xclip
start_x 640x480
cd "$E2E_WORK"

paste_as() { timeout 10 xclip -selection clipboard -t "$1" -o; }
offers_png() { paste_as TARGETS 2>/dev/null | grep -qx image/png; }

# Our clipboard servers on this display (others may run for other displays).
servers() {
  local dir
  for dir in /proc/[0-9]*; do
    if tr '\0' '\n' 2>/dev/null <"$dir/cmdline" | grep -qx -- --serve-clipboard &&
      tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qx "DISPLAY=$DISPLAY"; then
      echo "${dir#/proc/}"
    fi
  done
}
no_server() { [[ -z $(servers) ]]; }

# --- the server alone, with a known picture: bytes out as they went in ---
"$QUORVELS" --snapshot known.png --size 300x200 --passes 2 --seed 5 || fail "no snapshot"
# (A background job's stdin is /dev/null unless the command itself redirects it.)
start_bg server bash -c 'exec "$0" --serve-clipboard <known.png' "$QUORVELS"
server=$BG_PID
wait_until 10 test -s server.out || fail "the server did not report owning the clipboard: $(err_of server)"
[[ $(cat server.out) == R ]] || fail "unexpected report: $(cat server.out)"
paste_as image/png >pasted.png
cmp -s known.png pasted.png || fail "the pasted PNG differs from the one given"
paste_as image/bmp >pasted.bmp
[[ $(differing_pixels known.png pasted.bmp) == 0 ]] || fail "the pasted BMP differs"
note "the server pastes its picture as PNG (byte for byte) and as BMP"
echo hi | xclip -selection clipboard -i >/dev/null 2>&1
wait_exit "$server" 5 || fail "the server kept running after another client took the clipboard"
((EXIT_STATUS == 0)) || fail "server exit status $EXIT_STATUS"
note "the server exits when another client takes the clipboard"

# --- Ctrl then K in the saver; slow steps so the screen can be caught between two ---
mkdir -p "$(dirname "$STORE_FILE")"
printf '%s\n' 'Speed=1' >"$STORE_FILE"
start_bg saver "$QUORVELS" /s
saver=$BG_PID
wait_until 10 has_window "quorvels Screen Saver" || fail "no saver window: $(err_of saver)"
wait_ready "quorvels Screen Saver"
# The copy is the picture of its moment: take it between two equal screenshots, so that no
# step was drawn in between.
copied=
for attempt in 1 2 3 4 5 6; do
  shot before.png
  xdotool keydown ctrl key k keyup ctrl
  wait_until 5 offers_png || fail "nothing on the clipboard after Ctrl then K"
  shot after.png
  paste_as image/png >during.png
  if [[ $(differing_pixels before.png after.png) == 0 ]]; then
    copied=yes
    break
  fi
  note "a step fell between the screenshots (attempt $attempt); again"
  sleep 0.2
done
[[ -n $copied ]] || fail "never caught the screen still around a copy"
running "$saver" || fail "the copy ended the saver"
[[ $(identify -format '%wx%h' during.png) == 640x480 ]] || fail "copy size $(identify -format '%wx%h' during.png)"
[[ $(differing_pixels before.png during.png) == 0 ]] || fail "the copy differs from the screen"
note "Ctrl then K copies the screen's picture while the saver runs on"

xdotool key a
wait_exit "$saver" 5 || fail "a key did not end the saver"
((EXIT_STATUS == 0)) || fail "saver exit status $EXIT_STATUS"
expect_quiet saver
paste_as image/png >after_exit.png || fail "nothing to paste after the saver exited"
[[ $(differing_pixels during.png after_exit.png) == 0 ]] || fail "the kept picture changed"
[[ -n $(servers) ]] || fail "no background server holds the picture"
first_server=$(servers)
note "the picture stays pasteable after the saver exited (server $first_server)"

# --- a second copy replaces the first: the old server lets go, a new one holds it ---
start_bg saver2 "$QUORVELS" /s
saver2=$BG_PID
wait_until 10 has_window "quorvels Screen Saver" || fail "no second saver window"
wait_ready "quorvels Screen Saver"
xdotool keydown ctrl key k keyup ctrl
wait_until 5 bash -c "! kill -0 $first_server" || fail "the old server still runs after a new copy"
paste_as image/png >during2.png || fail "the second saver does not offer its copy"
[[ $(differing_pixels after_exit.png during2.png) != 0 ]] || fail "the clipboard still holds the first copy"
xdotool key a
wait_exit "$saver2" 5 || fail "a key did not end the second saver"
((EXIT_STATUS == 0)) || fail "second saver exit status $EXIT_STATUS"
paste_as image/png >second.png || fail "nothing to paste after the second saver"
[[ $(differing_pixels during2.png second.png) == 0 ]] || fail "the kept picture is not the second copy"
[[ $(servers | wc -l) -eq 1 ]] || fail "not one server: $(servers)"
note "a new copy replaces the old one, and one server holds it"

echo hi | xclip -selection clipboard -i >/dev/null 2>&1
wait_until 5 no_server || fail "the server kept running after another client took the clipboard"
[[ $(timeout 5 xclip -selection clipboard -o) == hi ]] || fail "the new clipboard owner lost"
note "the background server exits when another client takes the clipboard"

# --- taken over while the saver runs: at exit nothing of ours takes it back ---
start_bg saver4 "$QUORVELS" /s
saver4=$BG_PID
wait_until 10 has_window "quorvels Screen Saver" || fail "no fourth saver window"
wait_ready "quorvels Screen Saver"
xdotool keydown ctrl key k keyup ctrl
wait_until 5 offers_png || fail "nothing on the clipboard after Ctrl then K"
echo later | xclip -selection clipboard -i >/dev/null 2>&1
xdotool key a
wait_exit "$saver4" 5 || fail "a key did not end the fourth saver"
((EXIT_STATUS == 0)) || fail "fourth saver exit status $EXIT_STATUS"
no_server || fail "a server took the clipboard back from its new owner"
[[ $(timeout 5 xclip -selection clipboard -o) == later ]] || fail "the newer clipboard was lost"
note "a clipboard taken over while the saver runs stays with its new owner"

# --- with a clipboard manager running, the picture is handed to it and no server starts ---
start_bg manager "$BUILD_DIR/clipboard_manager_stub"
manager=$BG_PID
wait_until 5 grep -q R manager.out || fail "the stand-in clipboard manager did not start"
start_bg saver3 "$QUORVELS" /s
saver3=$BG_PID
wait_until 10 has_window "quorvels Screen Saver" || fail "no third saver window"
wait_ready "quorvels Screen Saver"
xdotool keydown ctrl key k keyup ctrl
wait_until 5 offers_png || fail "nothing on the clipboard after Ctrl then K"
paste_as image/png >during3.png
xdotool key a
wait_exit "$saver3" 10 || fail "the saver did not end with a manager running"
((EXIT_STATUS == 0)) || fail "third saver exit status $EXIT_STATUS"
expect_quiet saver3
grep -q S manager.out || fail "the clipboard manager was not handed the picture"
no_server || fail "a server of ours started although a clipboard manager runs"
paste_as image/png >kept3.png || fail "nothing to paste from the clipboard manager"
[[ $(differing_pixels during3.png kept3.png) == 0 ]] || fail "the manager holds another picture"
running "$manager" || fail "the clipboard manager ended"
note "with a clipboard manager the picture is handed to it"
