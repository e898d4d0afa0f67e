#!/usr/bin/env bash
# Builds the Debian package once, with CPack from the build folder, into the folder that the
# other package tests read (their CTest fixture). A strict umask must not reach the
# package's modes.
source "$(dirname "$0")/lib.sh"

rm -rf "$PACKAGE_DIR"
(umask 077 && cd "$BUILD_DIR" && cpack --config CPackConfig.cmake -G DEB -B "$PACKAGE_DIR") >"$WORK/cpack.log" 2>&1 ||
  fail "cpack failed:"$'\n'"$(cat "$WORK/cpack.log")"
deb=$(package_file)
[[ $(basename "$deb") == "quorvels_$(program_version)_$(dpkg --print-architecture).deb" ]] ||
  fail "the package is named $(basename "$deb")"
note "built $(basename "$deb")"
