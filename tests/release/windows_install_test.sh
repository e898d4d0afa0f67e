#!/usr/bin/env bash
# The Windows release under Wine, once in a 32-bit and once in a 64-bit prefix of its own:
# scripts/windows_release.sh makes the zip and the installer; the README's own lines install
# silently, which puts the build that fits the system into its system folder, registers the
# uninstaller in Programs and Features and makes Quorvels the screen saver (read back with
# wine reg query); the installed file runs /s; the README's uninstall line leaves nothing; the
# zip's README.txt's line for Wine makes Quorvels the screen saver again.
# Usage: windows_install_test.sh SOURCE_DIR
set -euo pipefail
SOURCE_DIR=$(cd "${1:?usage: $0 SOURCE_DIR}" && pwd)
source "$SOURCE_DIR/tests/lib/readme_block.sh"
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvels-release.XXXXXX")
E2E_PIDS=()
XVFB_PID=
source "$SOURCE_DIR/tests/e2e/x_helpers.sh"
needs unzip unzip
needs g++-mingw-w64-i686 i686-w64-mingw32-objdump
needs g++-mingw-w64-x86-64 x86_64-w64-mingw32-objdump
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [[ -n ${WINEPREFIX:-} ]]; then wineserver -k 2>/dev/null || true; fi
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$E2E_WORK"
}
trap cleanup EXIT

"$SOURCE_DIR/scripts/windows_release.sh" >"$E2E_WORK/release.log" 2>&1 ||
  fail "scripts/windows_release.sh failed: $(tail -n 20 "$E2E_WORK/release.log")"
# The probes that start the installed saver, one of each width.
for preset in windows windows-x64; do
  (cd "$SOURCE_DIR" && cmake --build --preset "$preset" --target win_probe) >"$E2E_WORK/probe.log" 2>&1 ||
    fail "cannot build the $preset probe: $(cat "$E2E_WORK/probe.log")"
done
declare -A PROBES=([win32]=$SOURCE_DIR/build-windows/win_probe.exe [win64]=$SOURCE_DIR/build-windows-x64/win_probe.exe)
version=$(sed -n 's/^project(quorvels VERSION \([0-9.]*\).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")
RELEASE=$SOURCE_DIR/build-release
ZIP=$RELEASE/Quorvels-$version-windows.zip
SETUP=$RELEASE/Quorvels-$version-setup.exe
[[ -f $ZIP && -f $SETUP ]] || fail "the release lacks the zip or the installer: $(ls "$RELEASE")"

# --- the zip: both stripped builds, each the architecture its folder names, and the text ---
unzip -q "$ZIP" -d "$E2E_WORK/zip"
top=$E2E_WORK/zip/Quorvels-$version-windows
listing=$(cd "$top" && find . -type f | sort | tr '\n' ' ')
[[ $listing == "./32-bit/Quorvels.scr ./64-bit/Quorvels.scr ./LICENSE.txt ./README.txt " ]] ||
  fail "the zip holds: $listing"
for arch in 32-bit:i386 64-bit:x86-64; do
  file=$top/${arch%%:*}/Quorvels.scr
  objdump=i686-w64-mingw32-objdump
  [[ ${arch%%:*} == 64-bit ]] && objdump=x86_64-w64-mingw32-objdump
  "$objdump" -f "$file" | grep -q "file format pei-${arch#*:}" || fail "${arch%%:*}/Quorvels.scr is not ${arch#*:}"
  [[ -z $("$objdump" -h "$file" | grep '\.debug_' || true) ]] || fail "${arch%%:*}/Quorvels.scr is not stripped"
done
grep -q $'64-bit.*\r$' "$top/README.txt" || fail "README.txt does not say which to use (or has no CR LF)"
# Text files for Windows' own editors: every line ends in CR LF.
for text in README.txt LICENSE.txt; do
  [[ -z $(grep -nv $'\r$' "$top/$text" || true) ]] || fail "$text has lines without CR LF"
done
tr -d '\r' <"$top/LICENSE.txt" | cmp -s - "$SOURCE_DIR/LICENSE" || fail "LICENSE.txt is not the tree's LICENSE"
readme=$(tr -d '\r' <"$top/README.txt")
for line in "Windows Vista or later" "under the MIT licence: see LICENSE.txt" \
  "Windows 10 and 11: Settings, Personalization, Lock screen, Screen saver" '"Change screen saver"' \
  "Settings, Apps (Windows 11: Installed apps)" 'C:\Program Files\Quorvels\Uninstall.exe' \
  "Wine has no Screen Saver settings"; do
  grep -qF -- "$line" <<<"$readme" || fail "README.txt does not say: $line"
done
WINE_LINE=$(sed -n 's/^    \(wine reg add .*SCRNSAVE.EXE.*\)$/\1/p' <<<"$readme")
[[ -n $WINE_LINE ]] || fail "README.txt gives no line that sets the screen saver under Wine"
note "the zip holds the stripped 32- and 64-bit Quorvels.scr, LICENSE.txt (the MIT licence) and README.txt (CR LF), which tells where the settings are, how to uninstall and the line for Wine"

start_xvfb 800x600
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvels'
DESKTOP_KEY='HKCU\Control Panel\Desktop'
SETTINGS_KEY='HKCU\Software\VB and VBA Program Settings\Morwick\quorvels'
# The registry as the system's own programs see it: in a 64-bit prefix its 64-bit view, which
# "wine reg" reads only when asked.
REG_VIEW=()
reg_value() {
  wine reg query "$1" /v "$2" "${REG_VIEW[@]}" </dev/null 2>/dev/null | tr -d '\r' |
    awk -F '    ' -v name="$2" 'tolower($2) == tolower(name) { print $4 }'
}
has_key() { wine reg query "$1" "${REG_VIEW[@]}" </dev/null >/dev/null 2>&1; }
no_key() { ! has_key "$1"; }

# readme_lines NAME: runs the README block's lines in the release folder, as typed at a
# command prompt there. Each goes through a batch file: Wine would escape the quotes of a
# line handed to cmd /c.
readme_lines() {
  local line batch=$E2E_WORK/line.bat
  while IFS= read -r line; do
    [[ -n $line ]] || continue
    printf '%s\r\n' "$line" >"$batch"
    (cd "$RELEASE" && wine cmd /c "Z:${batch//\//\\}" </dev/null >>"$E2E_WORK/readme.log" 2>&1) ||
      fail "the README's line '$line' failed: $(cat "$E2E_WORK/readme.log")"
  done < <(readme_block "$SOURCE_DIR/README.md" "$1")
}

for arch in win32 win64; do
  export WINEPREFIX=$E2E_WORK/prefix-$arch WINEARCH=$arch
  wineboot -i </dev/null >"$E2E_WORK/wineboot-$arch.log" 2>&1 || fail "wineboot ($arch): $(cat "$E2E_WORK/wineboot-$arch.log")"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  system=$WINEPREFIX/drive_c/windows/system32
  REG_VIEW=()
  [[ $arch == win64 ]] && REG_VIEW=(/reg:64)
  if [[ $arch == win64 ]]; then expected=$top/64-bit/Quorvels.scr; else expected=$top/32-bit/Quorvels.scr; fi

  # --- install, as the README says ---
  readme_lines windows-install
  wait_until 30 has_key "$UNINSTALL_KEY" || fail "$arch: no uninstall entry after the install"
  wait_until 10 test -f "$system/Quorvels.scr" || fail "$arch: no Quorvels.scr in the system folder"
  cmp -s "$system/Quorvels.scr" "$expected" || fail "$arch: the system folder holds the wrong build"
  if [[ $arch == win64 ]]; then
    [[ ! -e $WINEPREFIX/drive_c/windows/syswow64/Quorvels.scr ]] || fail "win64: a copy went into SysWOW64"
    # The entry is in the 64-bit view, where Programs and Features lists 64-bit programs.
    ! wine reg query "$UNINSTALL_KEY" /reg:32 </dev/null >/dev/null 2>&1 ||
      fail "win64: the uninstall entry went into the registry's 32-bit view"
  fi
  [[ $(reg_value "$UNINSTALL_KEY" DisplayName) == "Quorvels screen saver" ]] || fail "$arch: DisplayName"
  [[ $(reg_value "$UNINSTALL_KEY" DisplayVersion) == "$version" ]] || fail "$arch: DisplayVersion"
  uninstaller=$(reg_value "$UNINSTALL_KEY" UninstallString)
  [[ $uninstaller == '"C:\Program Files\Quorvels\Uninstall.exe"' ]] || fail "$arch: UninstallString $uninstaller"
  [[ -f "$WINEPREFIX/drive_c/Program Files/Quorvels/Uninstall.exe" ]] || fail "$arch: no uninstaller"
  saver=$(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE)
  [[ ${saver,,} == 'c:\windows\system32\quorvels.scr' ]] || fail "$arch: SCRNSAVE.EXE is '$saver'"
  note "$arch: the install put the $(basename "$(dirname "$expected")") build into System32, the uninstall entry and SCRNSAVE.EXE"

  # --- the installed saver runs, as Windows starts it: SCRNSAVE.EXE and /s, by CreateProcess
  # (a probe of the prefix's own width; "wine FILE.scr" would go through Wine's 32-bit start
  # program, which a 64-bit prefix's System32 is hidden from) ---
  start_bg "saver-$arch" wine "${PROBES[$arch]}" run "$saver /s"
  saver_pid=$BG_PID
  wait_until 30 has_window "quorvels Screen Saver" ||
    fail "$arch: the installed saver shows no window: $(cat "$E2E_WORK/saver-$arch.err" "$E2E_WORK/saver-$arch.out")"
  saver_drawn() {
    shot "$E2E_WORK/saver-$arch.png"
    colours=$(convert "$E2E_WORK/saver-$arch.png" -unique-colors -format "%w" info:)
    ((colours > 16))
  }
  wait_until 10 saver_drawn || fail "$arch: the saver shows $colours colours"
  xdotool key shift
  wait_exit "$saver_pid" 10 || fail "$arch: a key did not end the installed saver"
  ((EXIT_STATUS == 0)) || fail "$arch: the installed saver ended with status $EXIT_STATUS"
  note "$arch: the installed Quorvels.scr /s covers the screen ($colours colours) and a key ends it"

  # --- uninstall, as the README says: nothing is left ---
  wine reg add "$SETTINGS_KEY" /v Speed /t REG_SZ /d 7 /f </dev/null >/dev/null 2>&1
  readme_lines windows-uninstall
  wait_until 30 no_key "$UNINSTALL_KEY" || fail "$arch: the uninstall entry is still there"
  wait_until 10 bash -c "[[ ! -e '$system/Quorvels.scr' && ! -e '$WINEPREFIX/drive_c/Program Files/Quorvels' ]]" ||
    fail "$arch: files left: $(ls "$system/Quorvels.scr" "$WINEPREFIX/drive_c/Program Files/Quorvels" 2>&1)"
  [[ -z $(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE) ]] || fail "$arch: SCRNSAVE.EXE still names the removed saver"
  no_key "$SETTINGS_KEY" || fail "$arch: the settings key is still there"
  note "$arch: the uninstall removed the program, its folder, the entry, SCRNSAVE.EXE and the settings"

  # --- README.txt's line for Wine, as typed in a Linux shell ---
  bash -c "$WINE_LINE" </dev/null >"$E2E_WORK/wine-line.log" 2>&1 ||
    fail "$arch: README.txt's line failed: $(cat "$E2E_WORK/wine-line.log")"
  saver=$(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE)
  [[ $saver == 'C:\windows\system32\Quorvels.scr' ]] || fail "$arch: after README.txt's line SCRNSAVE.EXE is '$saver'"
  note "$arch: README.txt's line sets SCRNSAVE.EXE to $saver"
  wineserver -k 2>/dev/null || true
done
