#!/usr/bin/env bash
# The long form of the crash-consistency test: many SIGKILLs of tavro-cli during each writing
# operation (tests/reliability/crash_consistency.py; its short form runs in the test suite).
#   bash scripts/crash-test.sh                  50 kills per operation, 20,000 staff rows
#   bash scripts/crash-test.sh --trials 200 --rows 100000 --seed 7 --work /tmp/crash
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
[ -x "$BUILD_DIR/tavro-cli" ] || bash scripts/build.sh
exec python3 tests/reliability/crash_consistency.py --cli "$BUILD_DIR/tavro-cli" --migrate db/migrate "$@"
