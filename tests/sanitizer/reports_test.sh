#!/usr/bin/env bash
# The sanitizer build's report check: passes on an empty folder, fails (printing the report)
# when any process left one, and fails when the options do not send reports there at all.
set -euo pipefail
check=$(dirname "$0")/reports.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvels-reports.XXXXXX")
trap 'rm -rf "$work"' EXIT
dir=$work/reports
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

export ASAN_OPTIONS="halt_on_error=1:log_path=$dir/report"
export UBSAN_OPTIONS="halt_on_error=1:log_path=$dir/report"
bash "$check" clear "$dir"
[[ -d $dir && -z $(ls -A "$dir") ]] || fail "clear left no empty folder"
bash "$check" check "$dir" >/dev/null || fail "an empty folder failed the check"

echo "ERROR: AddressSanitizer: heap-use-after-free" >"$dir/report.4242"
if out=$(bash "$check" check "$dir" 2>&1); then fail "a report passed the check"; fi
grep -q "heap-use-after-free" <<<"$out" || fail "the report was not shown: $out"

bash "$check" clear "$dir"
[[ -z $(ls -A "$dir") ]] || fail "clear kept an old report"

ASAN_OPTIONS="halt_on_error=1" bash "$check" check "$dir" 2>/dev/null &&
  fail "options without the folder passed the check"
echo "ok: the report check"
