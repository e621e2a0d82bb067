#!/usr/bin/env bash
# CPU seconds of the baseline (build-baseline/, made by bench/run.py) and of this
# build for the first iterations of a run, under a test clock fine enough that
# no time-based test of the run acts before them, as in a short real-clock run.
# Each virtual time below gives a fixed number of iterations; the best of REPS
# runs is kept.
#   bench/stretch.sh PROGRAM INSTANCE REPS SECONDS...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program=$1 instance=$2 reps=$3
shift 3
step=0.00002
stats() { # binary-dir seconds -> "iterations best-cpu"
    local best="" line cpu
    for _ in $(seq "$reps"); do
        line=$(TEST_CPU_CLOCK_STEP=$step "$1/$program" -i "$instance" -ST 10 -t "$2" -s 1 -v 1 \
            2>&1 >/dev/null | grep '^stats: ')
        cpu=${line##* }
        if [ -z "$best" ] || awk "BEGIN{exit !($cpu < $best)}"; then best=$cpu; fi
    done
    echo "$(sed -n 's/.* iterations \([0-9]*\) .*/\1/p' <<<"$line") $best"
}
echo "| iterations | baseline CPU s | this build CPU s | ratio |"
echo "|---|---|---|---|"
for seconds in "$@"; do
    read -r it base < <(stats "$root/build-baseline/bin" "$seconds")
    read -r it2 fast < <(stats "${BUILD_DIR:-$root/build}/bin" "$seconds")
    [ "$it" = "$it2" ] || { echo "stretch: the builds made $it and $it2 iterations" >&2; exit 1; }
    awk -v it="$it" -v b="$base" -v f="$fast" 'BEGIN{printf "| 0 to %s | %.2f | %.2f | %.1f |\n", it, b, f, b / f}'
done
