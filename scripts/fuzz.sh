#!/usr/bin/env bash
# Builds the libFuzzer versions of the fuzz targets (clang, with ASan and UBSan) into
# build-fuzz/ and runs each for a while: scripts/fuzz.sh [SECONDS_PER_TARGET] (default 60).
# Each run starts from the target's corpus in tests/fuzz/corpus/<target>/ and keeps what it
# learns in build-fuzz/corpus/<target>/; a crash or a failed property stops that target and
# leaves its input in build-fuzz/findings/. Add such an input to the corpus once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(store_text text_number window_number host_window snapshot_options scheme_code)

scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

mkdir -p build-fuzz/findings
failed=()
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  dict=()
  if [[ -f tests/fuzz/dict/$target.dict ]]; then dict=(-dict="tests/fuzz/dict/$target.dict"); fi
  echo "=== $target: $seconds s"
  if ! build-fuzz/tests/fuzz/"fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target-" "${dict[@]}" \
    "build-fuzz/corpus/$target" "tests/fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1; then
    failed+=("$target")
  fi
  grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added)" \
    "build-fuzz/$target.log" || true
  grep -E "^(==[0-9]+==ERROR|SUMMARY|.*property failed)" "build-fuzz/$target.log" || true
done

if ((${#failed[@]} > 0)); then
  echo "fuzz: findings in ${failed[*]} (inputs in build-fuzz/findings/, logs in build-fuzz/)" >&2
  exit 1
fi
echo "fuzz: no findings"
