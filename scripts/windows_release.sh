#!/usr/bin/env bash
# Builds the Windows release on Debian from this tree, into build-release/:
#   Quorvels-<version>-windows.zip  the stripped 32- and 64-bit Quorvels.scr, README.txt and
#                                   LICENSE.txt
#   Quorvels-<version>-setup.exe    the installer (Debian's nsis, Modern UI), which shows the
#                                   licence and picks the right build
# Only the two programs are compiled (the windows and windows-x64 presets, every core).
set -euo pipefail
source "$(dirname "$0")/../tests/lib/needs.sh"
needs g++-mingw-w64-i686 i686-w64-mingw32-strip
needs g++-mingw-w64-x86-64 x86_64-w64-mingw32-strip
needs zip zip
needs nsis makensis
cd "$(dirname "$0")/.."
scripts/setup.sh
version=$(sed -n 's/^project(quorvels VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || { echo "windows_release: no version in CMakeLists.txt" >&2; exit 1; }
out=$PWD/build-release
name=Quorvels-$version-windows
rm -rf "$out"
mkdir -p "$out/$name/32-bit" "$out/$name/64-bit"

for preset in windows windows-x64; do
  # A build folder that exists is left as it is configured: CI's tests may be reading it.
  dir=build-$preset
  [[ -f $dir/CMakeCache.txt ]] || cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target Quorvels >/dev/null
done
# Without their debug information the files are a tenth of the size.
i686-w64-mingw32-strip -o "$out/$name/32-bit/Quorvels.scr" build-windows/Quorvels.scr
x86_64-w64-mingw32-strip -o "$out/$name/64-bit/Quorvels.scr" build-windows-x64/Quorvels.scr
# Windows' own editors want CR LF.
sed -e "s/VERSION/$version/g" -e 's/$/\r/' data/windows/README.txt >"$out/$name/README.txt"
sed -e 's/$/\r/' LICENSE >"$out/$name/LICENSE.txt"
(cd "$out" && zip -q -r -X "$name.zip" "$name")

# The installer's welcome and finish pages show the program's icon on the left (164 x 314).
rsvg-convert -w 128 -h 128 data/icons/quorvels.svg -o "$out/welcome-icon.png"
convert -size 164x314 xc:white "$out/welcome-icon.png" -gravity north -geometry +0+48 -composite \
  -alpha off -type truecolor "BMP3:$out/welcome.bmp"
makensis -V2 -NOCD "-DVERSION=$version" "-DSCR32=$out/$name/32-bit/Quorvels.scr" \
  "-DSCR64=$out/$name/64-bit/Quorvels.scr" "-DLICENSE=$out/$name/LICENSE.txt" \
  "-DICON=$PWD/src/platform/win32/quorvels.ico" "-DWELCOME=$out/welcome.bmp" \
  "-DOUTFILE=$out/Quorvels-$version-setup.exe" \
  data/windows/quorvels.nsi >"$out/makensis.log" 2>&1 || { cat "$out/makensis.log" >&2; exit 1; }
ls -l "$out/$name.zip" "$out/Quorvels-$version-setup.exe"
