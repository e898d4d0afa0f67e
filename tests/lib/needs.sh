# shellcheck shell=bash
# needs PACKAGE THING...: the Debian package a script takes THING from, each THING a program on
# PATH or an absolute path (a data file, a Python module's folder). Missing, it fails with the
# package to install. Every program that tests/, bench/ or scripts/ call outside the base system
# must be named by a needs line, and every package named must be in scripts/setup.sh: the test
# tests/setup/packages_listed_test.sh checks both, so a new test that starts to use a program
# adds `needs PKG PROGRAM` (in the script or the lib.sh it sources) and PKG to setup.sh.
needs() {
  local package=$1 thing
  shift
  for thing in "$@"; do
    if [[ $thing == /* ]]; then
      [[ -e $thing ]] && continue
    elif command -v -- "$thing" >/dev/null 2>&1; then
      continue
    fi
    echo "FAIL: $thing is missing: the package $package has it (scripts/setup.sh installs it)" >&2
    exit 1
  done
}
