#!/usr/bin/env bash
# The sanitizer build's report folder, used as a CTest fixture around the whole suite.
#   reports.sh clear DIR   empties DIR before the first test
#   reports.sh check DIR   fails, printing them, if any process of the run left a report there
# The test preset sends every report to DIR (log_path), so a report from a program that an
# end-to-end script started in the background, whose exit status nobody reads, still fails.
set -euo pipefail
mode=${1:?usage: $0 clear|check DIR}
dir=${2:?usage: $0 clear|check DIR}

case $mode in
  clear)
    rm -rf "$dir"
    mkdir -p "$dir"
    ;;
  check)
    for options in "${ASAN_OPTIONS:-}" "${UBSAN_OPTIONS:-}"; do
      if [[ $options != *"log_path=$dir/"* ]]; then
        echo "sanitizer options do not send reports to $dir; run the suite with ctest --preset asan" >&2
        exit 1
      fi
    done
    shopt -s nullglob
    reports=("$dir"/*)
    if ((${#reports[@]} > 0)); then
      for report in "${reports[@]}"; do
        echo "=== $report"
        cat "$report"
      done
      echo "FAIL: ${#reports[@]} sanitizer report(s)" >&2
      exit 1
    fi
    echo "no sanitizer reports"
    ;;
  *)
    echo "usage: $0 clear|check DIR" >&2
    exit 2
    ;;
esac
