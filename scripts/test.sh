#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit tests on the headless backend and
# the end-to-end tests, which start their own virtual X servers), then all of it once more on the
# sanitizer build, then builds the Windows programs (32- and 64-bit) and runs their tests under
# Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --preset default -j "$(nproc)"
# The same suite again on the sanitizer build (build-asan/): any report fails it.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)"
# The Windows programs, 32- and 64-bit, cross-built, and their tests under Wine (each build
# in its own prefixes).
for preset in windows windows-x64; do
  # A build folder made before these presets built with Ninja is configured afresh.
  fresh=()
  cache=build-$preset/CMakeCache.txt
  if [[ -f $cache ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then fresh=(--fresh); fi
  cmake --preset "$preset" "${fresh[@]}" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$(nproc)"
done
