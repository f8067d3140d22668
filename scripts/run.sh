#!/usr/bin/env bash
# Installs, builds, lays the delivered database scripts into the data folder and starts the GUI.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
./build/tavro-cli install-scripts db/migrate
exec ./build/tavro "$@"
