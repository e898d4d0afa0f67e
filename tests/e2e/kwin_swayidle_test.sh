#!/usr/bin/env bash
# swayidle's line from the README works on KWin 5.27 too (KWin offers KDE's idle protocol,
# which swayidle 1.7 speaks): its timeout starts the saver, which a key then ends, and after
# the next timeout it starts again. A shorter timeout than the README's 300 s, and no locker.
source "$(dirname "$0")/kwin_lib.sh"
command -v swayidle >/dev/null || fail "swayidle is not installed (scripts/setup.sh)"
start_kwin 1 1280 720
saver_pids() { pgrep -u "$OWNER" -f "^$QUORVELS /s\$" 2>/dev/null | while read -r pid; do
  tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" && echo "$pid"
done; }
saver_shows() {
  [[ -n $(saver_pids) ]] && kwin_shot Virtual-0 draw-a.png && sleep 0.3 &&
    kwin_shot Virtual-0 draw-b.png && (($("$PNG_PROBE" differ "$OUT/draw-a.png" "$OUT/draw-b.png") > 0))
}
saver_gone() { [[ -z $(saver_pids) ]]; }

start_bg swayidle swayidle -w timeout 3 "$QUORVELS /s"
wait_until 60 saver_shows || fail "swayidle did not start the saver on KWin: $(err_of swayidle)"
first=$(saver_pids)
kwin_key "$KEY_A"
wait_until 30 saver_gone || fail "a key did not end the saver"
wait_until 60 saver_shows || fail "swayidle did not start the saver again"
[[ $(saver_pids) != "$first" ]] || fail "the same saver process again"
note "swayidle's timeout starts the saver on KWin, a key ends it, and it starts again"
kwin_key "$KEY_A"
wait_until 30 saver_gone || fail "a key did not end the saver"
