#!/usr/bin/env bash
# Runs one solver over Solomon instances and prints a table of results, checked by
# check_solution: instance, routes, cost, CPU seconds to the best, checker verdict.
# A thin wrapper of tools/experiment run: the runs go N at a time (default: the
# cores), and the results folder (results.csv, summary, every run's output, the
# runner's messages in experiment.log) stays where --results names it; without
# --results it is a temporary folder, removed at the end.
#
#   bench/solomon.sh [--jobs N] [--results DIR] [--bin DIR] PROGRAM SECONDS SEED INSTANCE...
#   bench/solomon.sh --results results/acs10 acs 10 1 examples/R101.txt examples/RC101.txt
#
# The service time comes from NAME.st beside each instance (raw Solomon files are
# converted, their service time with them).
set -euo pipefail
usage() { sed -n '2,13p' "$0" >&2; exit 1; }
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="" results="" bin="$root/build/bin"
while [ $# -gt 0 ]; do
    case "$1" in
        --jobs) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
        --results) [ $# -ge 2 ] || usage; results=$2; shift 2 ;;
        --bin) [ $# -ge 2 ] || usage; bin=$2; shift 2 ;;
        --) shift; break ;;
        -*) usage ;;
        *) break ;;
    esac
done
[ $# -ge 4 ] || usage
program=$1 seconds=$2 seed=$3
shift 3
log=$(mktemp)
if [ -z "$results" ]; then
    results=$(mktemp -d)
    trap 'rm -rf "$results" "$log"' EXIT
else
    trap 'rm -f "$log"' EXIT
fi
status=0
"$root/tools/experiment" run --programs "$program" --seeds "$seed" --options "-t $seconds" \
    ${jobs:+--jobs "$jobs"} --bin "$bin" --results "$results" "$@" \
    >/dev/null 2>"$log" || status=$?
if [ ! -s "$results/results.csv" ]; then
    cat "$log" >&2
    exit "${status/#0/1}"
fi
cp "$log" "$results/experiment.log"
python3 - "$results/results.csv" <<'PY'
import csv, sys
print("instance\troutes\tcost\tbest_time\tcheck")
for row in csv.DictReader(open(sys.argv[1])):
    verdict = "feasible" if row["check"] == "feasible" else "REJECTED"
    print("\t".join([row["instance"], row["routes"], row["cost"], row["best_time"], verdict]))
PY
exit "$status"
