#!/usr/bin/env bash
# Instruction counts (valgrind's callgrind) of the same work in the baseline
# build (bench/run.py makes build-baseline/) and this one: under the virtual
# clock both runs take the same decisions, so the ratio is that of the work's
# cost, steadier than CPU time on a shared machine.
#   bench/instructions.sh PROGRAM INSTANCE [STEP [SECONDS]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program=$1 instance=$2 step=${3:-0.002} seconds=${4:-10}
count() {
    local out
    out=$(TEST_CPU_CLOCK_STEP=$step valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        "$1/$program" -i "$instance" -ST 10 -t "$seconds" -s 1 2>&1 >/dev/null)
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' <<<"$out"
}
base=$(count "$root/build-baseline/bin")
fast=$(count "${BUILD_DIR:-$root/build}/bin")
echo "$program $(basename "$instance") baseline $base this build $fast ratio $(awk "BEGIN{printf \"%.2f\", $base/$fast}")"
