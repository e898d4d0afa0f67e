#!/usr/bin/env bash
# The installer and the uninstaller driven as a person does, with Enter on each page, under
# Wine in a 64-bit prefix of their own: the installer carries Quorvels' icon; it opens on the
# welcome page, then the licence (the MIT text), and has written nothing before the licence
# is accepted; then it installs and its finish page makes Quorvels the screen saver in the
# registry and, since Wine has no Screen Saver settings, says so. The uninstaller asks whether
# to delete the settings with No as the default: Enter keeps them in the registry.
# Usage: windows_setup_pages_test.sh SOURCE_DIR
set -euo pipefail
SOURCE_DIR=$(cd "${1:?usage: $0 SOURCE_DIR}" && pwd)
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvels-setup-pages.XXXXXX")
E2E_PIDS=()
XVFB_PID=
source "$SOURCE_DIR/tests/e2e/x_helpers.sh"
needs icoutils wrestool
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=$E2E_WORK/prefix WINEARCH=win64

cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$E2E_WORK"
}
trap cleanup EXIT

"$SOURCE_DIR/scripts/windows_release.sh" >"$E2E_WORK/release.log" 2>&1 ||
  fail "scripts/windows_release.sh failed: $(tail -n 20 "$E2E_WORK/release.log")"
(cd "$SOURCE_DIR" && cmake --build --preset windows-x64 --target win_probe) >"$E2E_WORK/probe.log" 2>&1 ||
  fail "cannot build the probe: $(cat "$E2E_WORK/probe.log")"
PROBE=$SOURCE_DIR/build-windows-x64/win_probe.exe
version=$(sed -n 's/^project(quorvels VERSION \([0-9.]*\).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")
SETUP=$SOURCE_DIR/build-release/Quorvels-$version-setup.exe
ICON=$SOURCE_DIR/src/platform/win32/quorvels.ico

# same_icon FILE.exe: its icon group holds the program's icon, image for image.
same_icon() {
  rm -rf "$E2E_WORK/icon" && mkdir "$E2E_WORK/icon"
  wrestool -x -t 14 "$1" -o "$E2E_WORK/icon" 2>/dev/null
  local got=("$E2E_WORK"/icon/*.ico) count i
  [[ ${#got[@]} == 1 && -f ${got[0]} ]] || return 1
  count=$(identify "$ICON" | wc -l)
  [[ $(identify "${got[0]}" | wc -l) == "$count" ]] || return 1
  for ((i = 0; i < count; i++)); do
    [[ $(compare -metric AE "${got[0]}[$i]" "$ICON[$i]" null: 2>&1) == 0 ]] || return 1
  done
}
same_icon "$SETUP" || fail "the installer's icon is not Quorvels' ($(identify "$E2E_WORK"/icon/* 2>&1 | head -n 4))"
note "the installer carries Quorvels' icon, all $(identify "$ICON" | wc -l) sizes"

wineboot -i </dev/null >"$E2E_WORK/wineboot.log" 2>&1 || fail "wineboot: $(cat "$E2E_WORK/wineboot.log")"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
# The prefix's desktop process, started without a display, must be gone before the X server's
# first window.
wineserver -w
start_xvfb 1024x768
xset r off

probe() { wine "$PROBE" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# texts TITLE: the controls of every shown window whose title begins so (class, place, border,
# text); the installer's title gains a blank on its later pages.
texts() { probe windows "$1"; }
shows() { texts "$1" | grep -qF -- "$2"; }
reg_value() {
  wine reg query "$1" /v "$2" /reg:64 </dev/null 2>/dev/null | tr -d '\r' |
    awk -F '    ' -v name="$2" 'tolower($2) == tolower(name) { print $4 }'
}
has_key() { wine reg query "$1" /reg:64 </dev/null >/dev/null 2>&1; }
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvels'
DESKTOP_KEY='HKCU\Control Panel\Desktop'
SETTINGS_KEY='HKCU\Software\VB and VBA Program Settings\Morwick\quorvels'
SYSTEM=$WINEPREFIX/drive_c/windows/system32
INSTDIR="$WINEPREFIX/drive_c/Program Files/Quorvels"
nothing_written() {
  [[ ! -e $SYSTEM/Quorvels.scr && ! -e $INSTDIR ]] && ! has_key "$UNINSTALL_KEY" &&
    [[ -z $(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE) ]]
}

# press TITLE TEXT: Enter, once TEXT shows in a window whose title begins so, into the newest
# such window (the question over the uninstaller, for instance).
press() {
  wait_until 30 shows "$1" "$2" || fail "no \"$2\" in \"$1\": $(texts "$1")"
  local id
  id=$(xdotool search --name "^$1" | tail -n1)
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  xdotool key Return
}

SETUP_TITLE="Quorvels $version Setup"
start_bg setup wine "$SETUP"
setup_pid=$BG_PID
# --- the welcome page, then the licence: nothing is written before it is accepted ---
wait_until 60 shows "$SETUP_TITLE" "Click Next to continue" ||
  fail "no welcome page: $(texts "$SETUP_TITLE") $(cat "$E2E_WORK/setup.err")"
shows "$SETUP_TITLE" $'Button\t' || fail "the welcome page has no buttons"
texts "$SETUP_TITLE" | grep -q $'\t&Next >$' || fail "the welcome page has no Next: $(texts "$SETUP_TITLE")"
nothing_written || fail "the installer wrote before its welcome page was passed"
note "the installer opens on its welcome page, with nothing written"
press "$SETUP_TITLE" "Click Next to continue"
wait_until 30 shows "$SETUP_TITLE" "I &Agree" || fail "no licence page after the welcome: $(texts "$SETUP_TITLE")"
licence=$(texts "$SETUP_TITLE" | grep -F "MIT License" || true)
[[ $licence == *"Copyright (c) 2026 the Quorvels developers"* && $licence == *"Permission is hereby granted"* ]] ||
  fail "the licence page does not show the MIT licence: $(texts "$SETUP_TITLE")"
sleep 1
nothing_written || fail "the installer wrote before the licence was accepted"
note "then the licence page shows the MIT licence, still with nothing written"

# --- I Agree installs; the finish page makes Quorvels the screen saver ---
press "$SETUP_TITLE" "I &Agree"
wait_until 60 shows "$SETUP_TITLE" "Make Quorvels my screen saver" || fail "no finish page: $(texts "$SETUP_TITLE")"
cmp -s "$SYSTEM/Quorvels.scr" "$SOURCE_DIR/build-release/Quorvels-$version-windows/64-bit/Quorvels.scr" ||
  fail "System32 does not hold the 64-bit build"
[[ $(reg_value "$UNINSTALL_KEY" DisplayName) == "Quorvels screen saver" ]] || fail "no uninstall entry"
[[ -f $INSTDIR/Uninstall.exe ]] || fail "no uninstaller"
same_icon "$INSTDIR/Uninstall.exe" || fail "the uninstaller's icon is not Quorvels'"
note "I Agree installs the 64-bit build, the uninstaller (with Quorvels' icon) and its entry"
press "$SETUP_TITLE" "Make Quorvels my screen saver"
wait_until 30 shows "$SETUP_TITLE" "no desk.cpl, as under Wine" ||
  fail "the installer does not say that Wine has no Screen Saver settings: $(texts "$SETUP_TITLE")"
saver=$(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE)
[[ ${saver,,} == 'c:\windows\system32\quorvels.scr' ]] || fail "SCRNSAVE.EXE is '$saver'"
press "$SETUP_TITLE" "no desk.cpl, as under Wine"
wait_exit "$setup_pid" 30 || fail "the installer stayed open after Finish"
note "Finish sets SCRNSAVE.EXE and says that Wine has no Screen Saver settings"

# --- the uninstaller: Enter on Uninstall, Enter on the question keeps the settings ---
wine reg add "$SETTINGS_KEY" /v Speed /t REG_SZ /d 7 /f </dev/null >/dev/null 2>&1
UNINSTALL_TITLE="Quorvels $version Uninstall"
QUESTION="Also delete your Quorvels settings and schemes?"
start_bg uninstall wine "C:\\Program Files\\Quorvels\\Uninstall.exe"
wait_until 30 shows "$UNINSTALL_TITLE" "Click Uninstall to start" || fail "no uninstaller: $(texts "$UNINSTALL_TITLE")"
press "$UNINSTALL_TITLE" "Click Uninstall to start"
wait_until 30 shows "$UNINSTALL_TITLE" "$QUESTION" || fail "the uninstaller does not ask about the settings"
# The button Enter presses is the focused one; read before the key, judged after it.
sleep 1
default=$(probe focus-text)
press "$UNINSTALL_TITLE" "$QUESTION"
wait_until 30 bash -c "! wine reg query '$UNINSTALL_KEY' /reg:64 </dev/null >/dev/null 2>&1" ||
  fail "the uninstall entry is still there"
wait_until 10 test ! -e "$SYSTEM/Quorvels.scr" || fail "Quorvels.scr is still in System32"
[[ -z $(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE) ]] || fail "SCRNSAVE.EXE still names the removed saver"
[[ $(reg_value "$SETTINGS_KEY" Speed) == 7 ]] ||
  fail "Enter on the question deleted the settings (the focus was on '$default')"
[[ $default == "&No" ]] || fail "the question's default is '$default', not No"
note "Enter twice removes Quorvels and keeps the settings (No is the default)"
