#!/usr/bin/env bash
# The converter's property test (Hypothesis) as a fuzz target: new random mutations
# of its seed inputs for SECONDS; each must convert to files every solver runs, or
# be refused with one "convert: ..." line. A failure prints the falsifying input
# and makes the script fail.
#   tests/fuzz/convert_fuzz.sh [SECONDS]      (default 60 s; VRPTW_BIN: the programs,
#                                              default build/bin)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
export VRPTW_BIN="${VRPTW_BIN:-$root/build/bin}"
export PYTHONDONTWRITEBYTECODE=1
for program in nearest ts acs mmas; do
    if [ ! -x "$VRPTW_BIN/$program" ]; then
        echo "convert_fuzz: $VRPTW_BIN/$program is missing; build the programs first (make build)" >&2
        exit 2
    fi
done
cd "$root/tests/experiments/python"
exec python3 test_convert_fuzz.py --fuzz "$seconds"
