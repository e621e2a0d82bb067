#!/usr/bin/env bash
# Runs one solver over Solomon instances and prints a table of results, checked by
# check_solution: instance, routes, cost, CPU seconds to the best, checker verdict.
#
#   bench/solomon.sh PROGRAM SECONDS SEED INSTANCE...
#   bench/solomon.sh acs 10 1 examples/R101.txt examples/RC101.txt
#
# The service time follows the benchmark's convention: 90 for the C sets, 10 otherwise.
set -euo pipefail
if [ $# -lt 4 ]; then
    sed -n '2,8p' "$0" >&2
    exit 1
fi
program=$1 seconds=$2 seed=$3
shift 3
bin="$(dirname "$0")/../build/bin"
printf 'instance\troutes\tcost\tbest_time\tcheck\n'
for instance in "$@"; do
    name=$(basename "$instance" .txt)
    case "$name" in C*) service=90 ;; *) service=10 ;; esac
    output=$("$bin/$program" -i "$instance" -ST "$service" -t "$seconds" -s "$seed")
    final=$(grep '^Final solution: ' <<<"$output" | tail -n 1)
    cost=$(awk '{print $3}' <<<"$final")
    routes=$(awk '{print $5}' <<<"$final")
    best_time=$(awk '{print $7}' <<<"$final")
    if "$bin/check_solution" -i "$instance" -ST "$service" >/dev/null <<<"$output"; then
        verdict=feasible
    else
        verdict=REJECTED
    fi
    printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$routes" "$cost" "$best_time" "$verdict"
done
