#!/usr/bin/env bash
# The quality tables of bench/quality/README.md: ils, and acs and mmas with the
# engine (-lsx 2), on Solomon R1 and RC1, seeds 1-3, 60 CPU seconds a run; ils
# on the Gehring-Homberger 200-customer R1 and RC1 sets alike; then the tables.
#   bench/quality/run.sh [RESULTS_DIR [JOBS]]   (default results/quality, all cores)
# About 3 CPU hours for the Solomon plan and 1 for the other (15 and 5 minutes
# on 13 cores). Every run is checked by check_solution; a rerun skips the runs
# that have a row.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
results="${1:-$root/results/quality}"
jobs="${2:-$(nproc)}"
cd "$root"
make build
tools/experiment run --plan bench/quality/solomon-r1-rc1.json --jobs "$jobs" \
    --results "$results/solomon"
tools/experiment run --plan bench/quality/homberger-r1-rc1-200.json --jobs "$jobs" \
    --results "$results/homberger"
python3 bench/quality/tables.py "$results/solomon" > "$results/solomon-tables.md"
python3 bench/quality/tables.py "$results/homberger" > "$results/homberger-tables.md"
echo "tables: $results/solomon-tables.md $results/homberger-tables.md"
