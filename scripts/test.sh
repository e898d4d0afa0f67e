#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit tests on the headless backend and
# the end-to-end tests, which start their own virtual X servers), then all of it once more on the
# sanitizer build, then builds the Windows programs (32- and 64-bit) and runs their tests under
# Wine. Every suite runs even when one before it failed; a summary of them all comes last, and
# the exit status is non-zero when any failed.
set -uo pipefail
cd "$(dirname "$0")/.."
source tests/lib/needs.sh
scripts/setup.sh || exit 1
needs cmake cmake ctest

linux() { scripts/build.sh && ctest --preset default -j "$(nproc)"; }

# The same suite again on the sanitizer build (build-asan/): any report fails it.
asan() {
  cmake --preset asan >/dev/null && cmake --build --preset asan -j "$(nproc)" &&
    ctest --preset asan -j "$(nproc)"
}

# The Windows programs, 32- and 64-bit, cross-built, and their tests under Wine (each build
# in its own prefixes).
windows() {
  local preset=$1 fresh=() cache=build-$1/CMakeCache.txt
  # A build folder made before these presets built with Ninja is configured afresh.
  if [[ -f $cache ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then fresh=(--fresh); fi
  cmake --preset "$preset" "${fresh[@]}" >/dev/null && cmake --build --preset "$preset" &&
    ctest --preset "$preset" -j "$(nproc)"
}

summary=()
failed=0
# suite NAME COMMAND...: runs one suite and notes how it ended and how long it took.
suite() {
  local name=$1 start=$SECONDS verdict=passed
  shift
  echo "test.sh: suite $name"
  if ! "$@"; then
    verdict=FAILED
    failed=1
  fi
  summary+=("$(printf '%-12s %-7s %5d s' "$name" "$verdict" $((SECONDS - start)))")
}

suite default linux
suite asan asan
suite windows windows windows
suite windows-x64 windows windows-x64

echo "test.sh: summary"
printf '  %s\n' "${summary[@]}"
exit "$failed"
