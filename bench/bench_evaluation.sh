#!/usr/bin/env bash
# Times the evaluation commands at the largest expected size: 5,000 positions in 500 departments,
# scored against the delivered tables, then the positions export and the matrix export.
#   bash bench/bench_evaluation.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
CLI="$BUILD/tavro-cli"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$CLI" --data-dir "$WORK" install-scripts db/migrate >/dev/null
"$CLI" --data-dir "$WORK" init >/dev/null
sqlite3 "$WORK/Tavro/db/Tavro.db" "INSERT INTO tavro_projects (project_name, PE_mode, Hide, created_at) VALUES ('基准测试', 1, 0, datetime('now'))"
/usr/bin/python3 bench/gen_positions.py "$WORK/positions.csv" 5000 500
run() {
  local start end
  start=$(date +%s.%N)
  "$CLI" --data-dir "$WORK" "$@" | tail -1
  end=$(date +%s.%N)
  printf '  %-18s %6.2f s\n' "$1" "$(echo "$end - $start" | bc)"
}
run import-positions "$WORK/positions.csv"
run set-org --class 1 --amount 500 --staffs 3000
run score
run export-positions "$WORK/positions.xls"
run export-matrix "$WORK/matrix.csv"
