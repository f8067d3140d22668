#!/usr/bin/env bash
# Installs, builds and runs every test (headless: widgets draw offscreen), then the fuzz smoke
# run: each libFuzzer target for a few seconds in its own clang + ASan/UBSan build (build-fuzz/).
# BUILD_DIR and CMAKE_EXTRA_ARGS pass through to scripts/build.sh; TAVRO_SKIP_FUZZ=1 leaves the
# fuzz run out (arguments go to ctest).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure -j2 "$@")
if [ "${TAVRO_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh
fi
