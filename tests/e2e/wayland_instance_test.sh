#!/usr/bin/env bash
# The instance rule on Wayland holds with or without XDG_RUNTIME_DIR: a second saver starts
# nothing while one runs. Without a runtime folder the locks go to a folder of the user's own
# under $TMPDIR, which must be private or the saver refuses to start; a saver that ends leaves
# no lock file behind in either folder.
source "$(dirname "$0")/wayland_lib.sh"
start_sway "output HEADLESS-1 resolution 640x480"

# A temporary folder as /tmp is: anyone may make things in it.
TMP_BASE=$E2E_WORK/tmp
mkdir -p "$TMP_BASE"
chmod 1777 "$TMP_BASE"
UID_OF_USER=$(as_user id -u)
PRIVATE=$TMP_BASE/quorvels-$UID_OF_USER
# The compositor is found by its socket's full path when there is no runtime folder.
NO_RUNTIME=(env -u XDG_RUNTIME_DIR WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
  TMPDIR="$TMP_BASE")

lock_files() { find "$XDG_RUNTIME_DIR" "$TMP_BASE" -name 'quorvels-window-*' 2>/dev/null; }
locked() { [[ -n $(lock_files) ]]; }

# second_saver_refused NAME SAVER-PID [ENV...]: a second /s ends at once, says nothing, and leaves
# the first running.
second_saver_refused() {
  local name=$1 saver=$2
  shift 2
  local status=0
  as_user "$@" timeout 10 "$QUORVELS" /s >"$OUT/second.out" 2>"$OUT/second.err" || status=$?
  ((status == 0)) || fail "$name: the second /s ended with status $status: $(cat "$OUT/second.err")"
  [[ ! -s $OUT/second.err ]] || fail "$name: the second /s said: $(cat "$OUT/second.err")"
  running "$saver" || fail "$name: the first saver ended with the second"
}

# end_saver NAME PID: SIGTERM ends it as a session's end would.
end_saver() {
  kill -TERM "$2"
  wait_exit "$2" 10 || fail "$1: SIGTERM did not end the saver"
  ((EXIT_STATUS == 128 + 15)) || fail "$1: status $EXIT_STATUS after SIGTERM: $(err_of "$1")"
  [[ ! -s $OUT/$1.err ]] || fail "$1: the saver said: $(err_of "$1")"
}

# --- with the runtime folder ---
start_bg runtime "$QUORVELS" /s
saver=$BG_PID
wait_until 10 locked || fail "no lock taken in the runtime folder: $(err_of runtime)"
[[ $(lock_files) == "$XDG_RUNTIME_DIR"/quorvels-window-* ]] || fail "the lock is at $(lock_files)"
second_saver_refused "runtime folder" "$saver"
end_saver runtime "$saver"
[[ -z $(lock_files) ]] || fail "a saver that ended left $(lock_files)"
note "with XDG_RUNTIME_DIR: a second /s starts nothing, and the first leaves no lock file"

# --- without it: the private folder, made for the purpose ---
start_bg private "${NO_RUNTIME[@]}" "$QUORVELS" /s
saver=$BG_PID
wait_until 10 locked || fail "no lock taken without XDG_RUNTIME_DIR: $(err_of private)"
[[ $(lock_files) == "$PRIVATE"/quorvels-window-* ]] || fail "the lock is at $(lock_files)"
[[ $(stat -c '%U %a %F' "$PRIVATE") == "$OWNER 700 directory" ]] ||
  fail "the private folder is $(stat -c '%U %a %F' "$PRIVATE")"
second_saver_refused "no runtime folder" "$saver" "${NO_RUNTIME[@]}"
end_saver private "$saver"
[[ -z $(lock_files) ]] || fail "a saver that ended left $(lock_files)"
note "without XDG_RUNTIME_DIR: the lock is in $PRIVATE (mode 700), a second /s starts nothing, no lock file is left"

# --- a folder someone else put in the way is not used ---
rmdir "$PRIVATE"
mkdir "$TMP_BASE/elsewhere"
ln -s "$TMP_BASE/elsewhere" "$PRIVATE"
status=0
as_user "${NO_RUNTIME[@]}" timeout 10 "$QUORVELS" /s >"$OUT/refused.out" 2>"$OUT/refused.err" ||
  status=$?
expected="quorvels: the lock folder $PRIVATE is a link; remove it, or set XDG_RUNTIME_DIR"
((status == 1)) || fail "over a link: status $status: $(cat "$OUT/refused.err")"
[[ $(cat "$OUT/refused.err") == "$expected" ]] ||
  fail "over a link: stderr was [$(cat "$OUT/refused.err")], not [$expected]"
note "a link in place of the private folder: status 1 and \"$expected\""
