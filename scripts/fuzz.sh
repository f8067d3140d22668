#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) into
# build-fuzz/ and runs them.
#   bash scripts/fuzz.sh                     the smoke run: every target for 3 seconds, through ctest
#   bash scripts/fuzz.sh 600                 every target for ten minutes, one after the other
#   bash scripts/fuzz.sh 600 fuzz_ini_file   one target (names in fuzz/CMakeLists.txt; fuzz_xls_reader only by name)
# A failing input is kept in build-fuzz/fuzz/artifacts/; run the target on that file to see it again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=build-fuzz
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTAVRO_FUZZ=ON >/dev/null
cmake --build "$BUILD_DIR" --target tavro_fuzzers -j2
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ $# -eq 0 ]; then
  exec ctest --test-dir "$BUILD_DIR" -L fuzz --output-on-failure
fi
SECONDS_EACH=$1
shift
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(fuzz_sql_script fuzz_csv_lines fuzz_text_codec fuzz_ini_file fuzz_export_roundtrip fuzz_statement_shape fuzz_xlsx_reader)
mkdir -p "$BUILD_DIR/fuzz/artifacts"
for t in "${TARGETS[@]}"; do
  echo "== $t for $SECONDS_EACH s"
  mkdir -p "$BUILD_DIR/fuzz/corpus/$t"
  log="$BUILD_DIR/fuzz/artifacts/$t.log"
  rc=0
  "$BUILD_DIR/fuzz/$t" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$BUILD_DIR/fuzz/artifacts/$t-" "$BUILD_DIR/fuzz/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==|SUMMARY|property failed)' "$log" || true
  [ $rc -eq 0 ] || { echo "$t FAILED (exit $rc), see $log"; exit 1; }
done
echo "all fuzz targets ran clean"
