#!/usr/bin/env bash
# Writes expected/NAME.out for every case of cases.txt with the programs in
# BIN_DIR (default build/bin), run from the project root. The stored files are
# the reference: regenerate them only for a deliberate change of output, and
# from the plain code, whose build prints
#   python3 bench/differential.py --print-baseline
# (the commit before the fast paths with the later rules patched in), e.g.
#   BIN_DIR="$(python3 bench/differential.py --print-baseline | tail -1)" tests/golden/make_golden.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${BIN_DIR:-$root/build/bin}"
cd "$root"
grep -v '^\s*#' tests/golden/cases.txt | grep -v '^\s*$' |
while IFS='|' read -r name step program args; do
    name="$(echo $name)"; step="$(echo $step)"; program="$(echo $program)"
    # shellcheck disable=SC2086
    TEST_CPU_CLOCK_STEP="$step" "$bin/$program" $args > "tests/golden/expected/$name.out"
    echo "$name: $(wc -l < "tests/golden/expected/$name.out") lines"
done
