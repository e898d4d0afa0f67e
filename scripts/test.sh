#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit tests on the headless backend and
# the end-to-end tests, which start their own virtual X servers).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --preset default -j "$(nproc)"
