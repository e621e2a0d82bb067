#!/usr/bin/env bash
# Runs one solver over Solomon instances and prints a table of results, checked by
# check_solution: instance, routes, cost, CPU seconds to the best, checker verdict.
# A thin wrapper of tools/experiment run (results kept in a temporary folder).
#
#   bench/solomon.sh PROGRAM SECONDS SEED INSTANCE...
#   bench/solomon.sh acs 10 1 examples/R101.txt examples/RC101.txt
#
# The service time comes from NAME.st beside each instance (raw Solomon files are
# converted, their service time with them).
set -euo pipefail
if [ $# -lt 4 ]; then
    sed -n '2,10p' "$0" >&2
    exit 1
fi
program=$1 seconds=$2 seed=$3
shift 3
root="$(dirname "$0")/.."
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
status=0
"$root/tools/experiment" run --programs "$program" --seeds "$seed" --options "-t $seconds" \
    --jobs 1 --results "$results" "$@" >/dev/null 2>"$results/log" || status=$?
if [ ! -s "$results/results.csv" ]; then
    cat "$results/log" >&2
    exit "${status/0/1}"
fi
python3 - "$results/results.csv" <<'PY'
import csv, sys
print("instance\troutes\tcost\tbest_time\tcheck")
for row in csv.DictReader(open(sys.argv[1])):
    verdict = "feasible" if row["check"] == "feasible" else "REJECTED"
    print("\t".join([row["instance"], row["routes"], row["cost"], row["best_time"], verdict]))
PY
exit "$status"
