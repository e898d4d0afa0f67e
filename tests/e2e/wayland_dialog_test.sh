#!/usr/bin/env bash
# The program's other modes in a Wayland session without X (headless sway): the settings
# dialog is a normal window through Qt's Wayland platform, with its live preview; the modes
# that name another program's X11 window end with one line and status 1, and with DISPLAY set
# they take the X11 way.
source "$(dirname "$0")/wayland_lib.sh"
start_sway "output HEADLESS-1 resolution 1024x768"

# --- modes that need an X11 window ---
for words in "/p 123" "/a 123" "--root" "--window-id 0x123"; do
  # shellcheck disable=SC2086  # the words are the command line
  status=0
  as_user "$QUORVELS" $words >"$OUT/mode.out" 2>"$OUT/mode.err" || status=$?
  ((status == 1)) || fail "$words: status $status"
  (($(wc -l <"$OUT/mode.err") == 1)) || fail "$words: not one line: $(cat "$OUT/mode.err")"
  grep -q "needs an X11 window, and this Wayland session has no X display" "$OUT/mode.err" ||
    fail "$words: $(cat "$OUT/mode.err")"
done
note "/p, /a, --root and --window-id end with one line and status 1: $(cat "$OUT/mode.err")"
status=0
as_user DISPLAY=:1999 "$QUORVELS" /p 123 >"$OUT/mode.out" 2>"$OUT/mode.err" || status=$?
grep -q "cannot open the X display :1999" "$OUT/mode.err" || fail "with DISPLAY: $(cat "$OUT/mode.err")"
note "with DISPLAY set, /p goes to the X display"

# --- the dialog, as a window the compositor places ---
shot HEADLESS-1 desktop.png
# (The sanitizer build's leak check needs whole stacks to tell Qt's own leaks: see lsan.supp.)
start_bg dialog env LSAN_OPTIONS="${LSAN_OPTIONS:-}:fast_unwind_on_malloc=0" "$QUORVELS" /c
dialog=$BG_PID
has_dialog() { as_user swaymsg -t get_tree | grep -q '"name": "Quorvels Configure"'; }
wait_until 15 has_dialog || fail "no dialog window: $(err_of dialog)"
as_user swaymsg -t get_tree | grep -q '"app_id": "quorvels"' || fail "the dialog has no app id"
note "the dialog is a window of the compositor's, titled Quorvels Configure"
# The desktop is still: what changes on the screen is the dialog's preview.
wait_until 15 changes_within 1 HEADLESS-1 || fail "the dialog's preview does not draw"
shot HEADLESS-1 dialog.png
shown=$("$PNG_PROBE" differ "$OUT/desktop.png" "$OUT/dialog.png")
((shown > 20000)) || fail "only $shown pixels of the dialog show"
note "the dialog shows ($shown pixels) and its preview draws"

as_user swaymsg '[title="Quorvels Configure"] kill' >/dev/null
wait_exit "$dialog" 10 || fail "closing the window did not end the dialog"
((EXIT_STATUS == 0)) || fail "dialog exit status $EXIT_STATUS"
[[ ! -s $OUT/dialog.err ]] || fail "the dialog said: $(err_of dialog)"
note "closing the window ends the dialog (status 0)"
