#!/usr/bin/env bash
# Installs, builds and runs every test (headless: widgets draw offscreen).
# BUILD_DIR and CMAKE_EXTRA_ARGS pass through to scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j2 "$@"
