#!/usr/bin/env bash
# Builds the Debian package once, with the one packaging command (scripts/package.sh), into the
# folder that the other package tests read (their CTest fixture). A strict umask must not
# reach the package's modes. The command compiles the program alone, never a test.
source "$(dirname "$0")/lib.sh"

rm -rf "$PACKAGE_DIR"
mkdir -p "$PACKAGE_DIR"
(umask 077 && "$SOURCE_DIR/scripts/package.sh") >"$WORK/package.log" 2>&1 ||
  fail "scripts/package.sh failed:"$'\n'"$(tail -n 30 "$WORK/package.log")"
built=$SOURCE_DIR/build-package
debs=("$built"/*.deb)
((${#debs[@]} == 1)) || fail "not one package in $built: ${debs[*]}"
cp "${debs[0]}" "$PACKAGE_DIR/"
deb=$(package_file)
[[ $(basename "$deb") == "quorvels_$(program_version)_$(dpkg --print-architecture).deb" ]] ||
  fail "the package is named $(basename "$deb")"
# Only what the package holds was compiled: no test, benchmark or fuzz program.
for program in quorvels_tests quorvels_bench title_window etched_frames; do
  [[ ! -e $built/$program ]] || fail "the packaging build compiled $program"
done
[[ -z $(find "$built" -name 'fuzz_*' -type f -perm -u+x) ]] || fail "the packaging build compiled fuzz targets"
note "built $(basename "$deb") with scripts/package.sh, the program alone"

# Debian's hardening flags reached the program: every function that has a checked form is
# fortified, and the relocations are bound at load time and then read-only.
dpkg-deb -x "$deb" "$WORK/tree"
program=$WORK/tree/usr/bin/quorvels
# (Each listing is read whole: grep -q stopping early would fail readelf under pipefail.)
readelf --dyn-syms --wide "$program" >"$WORK/symbols"
readelf -d "$program" >"$WORK/dynamic"
readelf -l --wide "$program" >"$WORK/segments"
grep -q '__[a-z_]*_chk@' "$WORK/symbols" || fail "no fortified function in the program"
grep -q 'FLAGS_1.*NOW' "$WORK/dynamic" || fail "the program is not linked with -z now"
grep -q GNU_RELRO "$WORK/segments" || fail "the program has no read-only relocations"
grep GNU_STACK "$WORK/segments" | grep -qv 'RWE' || fail "the program's stack is executable"
note "the program is fortified, bound now, with read-only relocations"
