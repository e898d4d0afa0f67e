# shellcheck shell=bash
# Shared set-up for the install and package tests, sourced with the build directory and the
# source directory as arguments: a private work folder, removed on exit, and the messages.
set -euo pipefail

BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR SOURCE_DIR}" && pwd)
# shellcheck disable=SC2034 # for the scripts that source this
SOURCE_DIR=$(cd "${2:?usage: $0 BUILD_DIR SOURCE_DIR}" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvels-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# The tests install the one component every rule is in (as a plain `cmake --install` does),
# which keeps their manifest apart from the user's build/install_manifest.txt.
# The package the package tests share, made once by package_build_test.sh.
PACKAGE_DIR=$BUILD_DIR/package-test
source "$(dirname "${BASH_SOURCE[0]}")/../lib/needs.sh"
# The install step strips the program (cmake/DebianDocs.cmake); the tests read the package.
needs binutils readelf strip
needs dpkg-dev dpkg-buildflags dpkg-shlibdeps
needs fakeroot fakeroot
needs lintian lintian
needs desktop-file-utils desktop-file-validate
needs man-db man lexgrog
needs libxml2-utils xmllint

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

note() { echo "ok: $*"; }

# The program's version, as its --version prints it first.
program_version() { "$BUILD_DIR/quorvels" --version | sed -n '1s/^quorvels //p'; }

# The one .deb in PACKAGE_DIR.
package_file() {
  local debs=("$PACKAGE_DIR"/*.deb)
  [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "not one package in $PACKAGE_DIR: ${debs[*]}"
  echo "${debs[0]}"
}

# tree_listing ROOT: one line per file or link under ROOT ("file PATH", "link PATH -> TARGET"),
# sorted; folders are left out, as they follow from the files.
tree_listing() {
  (cd "$1" && find . -mindepth 1 \( -type f -printf 'file %P\n' \) -o \
    \( -type l -printf 'link %P -> %l\n' \) -o \( ! -type d -printf 'other %P\n' \)) | sort
}

# expect_same WHAT EXPECTED_FILE ACTUAL_FILE
expect_same() {
  diff -u "$2" "$3" >"$WORK/diff" || fail "$1 differs from what is expected:"$'\n'"$(cat "$WORK/diff")"
}
