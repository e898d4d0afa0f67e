#!/usr/bin/env bash
# The package check on small trees: each case is a setup.sh list, one file that uses programs,
# and whether the check must pass it or report it (with the words its report must hold).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/needs.sh"
# The cases use xdotool as a program from outside the base system: it must be installed for
# the check to tell where it comes from.
needs xdotool xdotool /usr/bin/xdotool
check=$here/packages_listed.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# verdict|listed packages|file|its text ("\n" between lines)|what the report says
cases=(
  "pass|xdotool|tests/e2e/a_test.sh|needs xdotool xdotool\nxdotool key a|"
  "fail|xvfb|tests/e2e/a_test.sh|xdotool key a|tests/e2e/a_test.sh uses xdotool, from the package xdotool"
  "fail|xvfb|tests/e2e/a_test.sh|id=\$(xdotool search --name x)|uses xdotool"
  "fail|xvfb|tests/e2e/a_test.sh|wait_until 5 xdotool search x|uses xdotool"
  "fail|xvfb|bench/a.sh|/usr/bin/xdotool key a|uses /usr/bin/xdotool"
  "fail|xvfb|scripts/a.sh|if true; then xdotool key a; fi|uses xdotool"
  "fail|xvfb|tests/e2e/a_test.sh|needs xdotool xdotool\nxdotool key a|needs xdotool, which scripts/setup.sh does not list"
  "fail|xvfb xdotool|tests/e2e/a_test.sh|needs xvfb xdotool\nxdotool key a|needs names xvfb for xdotool, which comes from xdotool"
  "fail|xvfb|tests/a_test.cpp|const char* kTool = \"xdotool\";|tests/a_test.cpp uses xdotool"
  "fail|xvfb|tests/e2e/CMakeLists.txt|add_custom_target(keys COMMAND xdotool key a)|uses xdotool"
  "pass|xvfb|tests/e2e/a_test.sh|# xdotool is not run here\nsed -n 1p x \| awk '{print}' \| sort|"
  "pass|xvfb|tests/e2e/a_test.sh|kill \"\$pid\"; wait \"\$pid\"; printf '%s' x|"
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r verdict listed file text expect <<<"$entry"
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/scripts" "$tree/tests" "$tree/bench" "$tree/src" "$(dirname "$tree/$file")"
  printf 'PACKAGES=(\n  %s\n)\n' "$listed" >"$tree/scripts/setup.sh"
  printf '%b\n' "$text" >"$tree/$file"
  out=$(bash "$check" "$tree" 2>&1)
  status=$?
  if [[ $verdict == pass ]]; then
    if ((status != 0)); then
      echo "FAIL: $file ($text) with $listed listed was reported: $out" >&2
      failures=$((failures + 1))
    fi
  elif ((status == 0)); then
    echo "FAIL: $file ($text) with $listed listed passed" >&2
    failures=$((failures + 1))
  elif [[ $out != *"$expect"* ]]; then
    echo "FAIL: $file ($text): the report does not say '$expect': $out" >&2
    failures=$((failures + 1))
  fi
done
((failures == 0)) || exit 1
echo "ok: ${#cases[@]} trees checked"
