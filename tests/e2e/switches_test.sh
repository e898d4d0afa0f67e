#!/usr/bin/env bash
# The switches as the Linux program answers them: what needs no display works without one,
# /a tells who manages the password, and bad window ids are one clear line and a non-zero
# status.
source "$(dirname "$0")/lib.sh"

# run_program NAME ARGS...: runs to the end (at most 10 s); status in EXIT_STATUS.
run_program() {
  local name=$1
  shift
  set +e
  timeout 10 "$QUORVELS" "$@" >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err"
  EXIT_STATUS=$?
  set -e
}

one_line_error() {
  local name=$1 pattern=$2
  ((EXIT_STATUS != 0)) || fail "$name: status 0 for an error"
  [[ $(wc -l <"$E2E_WORK/$name.err") -eq 1 ]] || fail "$name: not one line: $(err_of "$name")"
  grep -q "^quorvels: .*$pattern" "$E2E_WORK/$name.err" || fail "$name: unexpected message: $(err_of "$name")"
}

# Without a display.
unset DISPLAY
run_program help --help
((EXIT_STATUS == 0)) || fail "--help status $EXIT_STATUS"
grep -q "/s" "$E2E_WORK/help.out" || fail "--help printed no usage"
run_program version --version
((EXIT_STATUS == 0)) && grep -q "1.00" "$E2E_WORK/version.out" || fail "--version"
run_program nodisplay /s
one_line_error nodisplay "display"
note "no display: --help and --version work, /s says why it cannot run"

start_x 640x480
run_program password /a 123
((EXIT_STATUS == 0)) || fail "/a status $EXIT_STATUS: $(err_of password)"
grep -q "managed by the desktop" "$E2E_WORK/password.err" || fail "/a said: $(err_of password)"
note "/a says the desktop manages the password and ends with status 0"

run_program badnumber /p x12
one_line_error badnumber ""
run_program badid -window-id 12abc
one_line_error badid "window id"
XSCREENSAVER_WINDOW=nonsense run_program badenv -root
one_line_error badenv "XSCREENSAVER_WINDOW"
run_program newline /p $'12\n34'
one_line_error newline 'not a decimal number: "12\\n34"'
run_program newid -window-id $'0x12\n'
one_line_error newid '"-window-id 0x12\\n": not a window id'
note "bad window numbers end with one line and a non-zero status, a line feed in them too"

run_program other /x
((EXIT_STATUS == 0)) || fail "/x status $EXIT_STATUS"
[[ ! -s $E2E_WORK/other.err ]] || fail "/x wrote: $(err_of other)"
has_window "quorvels Screen Saver" && fail "/x started a saver"
note "an unknown switch ends at once, silently"
