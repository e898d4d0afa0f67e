#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit tests on the headless backend and
# the end-to-end tests, which start their own virtual X servers), then all of it once more on the
# sanitizer build, then builds the Windows program and runs its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --preset default -j "$(nproc)"
# The same suite again on the sanitizer build (build-asan/): any report fails it.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)"
# The Windows program (32-bit), cross-built, and its tests under Wine.
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
ctest --preset windows -j "$(nproc)"
