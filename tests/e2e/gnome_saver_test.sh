#!/usr/bin/env bash
# The saver on GNOME Shell with two monitors (a full-screen xdg toplevel on each, as GNOME has
# no layer shell): a key
# ends it, and so does the loss of the keyboard's focus, as a saver on Windows ends when it is
# deactivated: Super, which the shell keeps for its overview, and the overview opened without
# any key.
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/gnome_lib.sh"
start_gnome

# start_saver NAME: the saver, traced, until the keyboard's focus is on it.
start_saver() {
  start_bg "$1" env WAYLAND_DEBUG=1 "$QUORVELS" /s
  SAVER=$BG_PID
  wait_until 30 grep -q 'wl_keyboard@[0-9]*\.enter(' "$OUT/$1.err" ||
    fail "the saver never had the keyboard: $(grep -v '^\[' "$OUT/$1.err" | head -5)"
}
ended_well() {
  wait_exit "$SAVER" 20 || fail "$1: the saver still runs"
  ((EXIT_STATUS == 0)) || fail "$1: exit status $EXIT_STATUS: $(grep -v '^\[' "$OUT/$2.err" | head -5)"
}

start_saver key
# One toplevel on each of the two monitors: the shell may move the keyboard between them as
# they come up, which is no loss of the focus.
toplevels() { grep -oE 'xdg_toplevel@[0-9]+\.configure\(' "$OUT/key.err" | sort -u | wc -l; }
two_toplevels() { (($(toplevels) >= 2)); }
wait_until 30 two_toplevels || fail "not a toplevel on each monitor: $(toplevels)"
# Frames shown after that: the saver has handled what came with the focus.
frames() { grep -c 'wl_callback@[0-9]*\.done(' "$OUT/key.err" || true; }
some_frames() { (($(frames) >= 10)); }
wait_until 30 some_frames || fail "the saver shows no frames: $(frames)"
running "$SAVER" || fail "the saver ended by itself: $(grep -E 'keyboard@[0-9]+\.(enter|leave)' "$OUT/key.err")"
gnome_input key 0x78
ended_well "a key" key
note "a key ends the saver"

start_saver super
gnome_input key 0xffeb
ended_well "Super" super
note "Super, which the shell takes, ends the saver"
close_overview

start_saver overview
overview true
ended_well "the overview opened" overview
note "the shell taking the keyboard (its overview) ends the saver"
close_overview
