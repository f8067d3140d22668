#!/usr/bin/env bash
# Configures and builds everything into build/ (two parallel jobs: the machines have two cores).
# BUILD_DIR builds elsewhere (e.g. build-asan with CMAKE_EXTRA_ARGS=-DTAVRO_SANITIZE=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -j2
