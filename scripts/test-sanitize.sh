#!/usr/bin/env bash
# The whole test suite in an AddressSanitizer + UndefinedBehaviorSanitizer build, in build-asan/.
# Any report fails its test: undefined behaviour halts, leaks are reported at exit.
set -euo pipefail
cd "$(dirname "$0")/.."
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# the fuzz targets carry the same sanitizers in their own build: scripts/fuzz.sh
export TAVRO_SKIP_FUZZ="${TAVRO_SKIP_FUZZ:-1}"
CMAKE_EXTRA_ARGS="-DTAVRO_SANITIZE=ON ${CMAKE_EXTRA_ARGS:-}" BUILD_DIR="${BUILD_DIR:-build-asan}" exec bash scripts/test.sh "$@"
