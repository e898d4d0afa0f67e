#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program: the full-screen saver on the current
# X display, or, where there is no display, a snapshot rendered off screen into quorvels.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
# Only the program: the tests and benchmarks are scripts/test.sh's business.
cmake --build --preset default -j "$(nproc)" --target quorvels
if [[ -n "${DISPLAY:-}" ]]; then
  exec build/quorvels /s
fi
echo "run: no X display; rendering a snapshot to quorvels.png instead" >&2
build/quorvels --snapshot quorvels.png --size 1280x720 --passes 12
echo "run: wrote quorvels.png" >&2
