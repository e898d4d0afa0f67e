#!/usr/bin/env bash
# Installs what is missing and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source tests/lib/needs.sh
needs cmake cmake
needs ninja-build ninja
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
