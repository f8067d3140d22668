#!/usr/bin/env bash
# The benchmarks in one command: installs what they need, builds, then runs every workload
# through tavro-cli and prints the table (arguments go to bench/run_bench.py, e.g. --runs 3).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec /usr/bin/python3 bench/run_bench.py "$@"
