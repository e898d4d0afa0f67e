#!/usr/bin/env bash
# Builds the Debian package in one step, from a fresh clone too: installs what is missing,
# compiles only what the package holds (the program) on every core with Debian's build and
# hardening flags, and writes build-package/quorvels_<version>_<arch>.deb.
set -euo pipefail
source "$(dirname "$0")/../tests/lib/needs.sh"
needs cmake cpack
cd "$(dirname "$0")/.."
scripts/setup.sh
# Debian's flags for a package (dpkg-buildflags), with every hardening feature: stack
# protector, fortified functions, read-only relocations bound at load time.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build --preset package -j "$(nproc)"
# The package's install step builds nothing more (CMAKE_SKIP_INSTALL_ALL_DEPENDENCY): the
# tests, benchmarks and fuzz targets are configured but never compiled here.
(cd build-package && cpack --config CPackConfig.cmake -G DEB) >build-package/cpack.log 2>&1 ||
  { cat build-package/cpack.log >&2; exit 1; }
ls build-package/*.deb
