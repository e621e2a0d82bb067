#!/usr/bin/env bash
# Makes the worked comparison of this folder again (plan.json): acs with its
# defaults, acs with the tuned elite of tools/tune/README.md, acs with the
# local-search engine on its iteration best (-lsx 1) and ils with its defaults;
# 2 CPU seconds a run, seeds 1 and 2, one Solomon instance of each class. The runs
# go into RESULTS (default: a temporary folder, removed at the end); the tables,
# the figures and the provenance record are copied here.
#
#   docs/examples/compare/make.sh [--bin DIR] [--jobs N] [RESULTS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
bin="$root/build/bin" jobs=2
while [ $# -gt 0 ]; do
    case "$1" in
        --bin) bin=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        *) break ;;
    esac
done
results=${1:-}
if [ -z "$results" ]; then
    results=$(mktemp -d)
    trap 'rm -rf "$results"' EXIT
fi
"$root/tools/experiment" run --results "$results" --bin "$bin" --jobs "$jobs" \
    --plan "$here/plan.json" --plots --axis distance --format png,pdf
"$root/tools/experiment" compare "$results" --plots --format png,pdf --output "$here" >/dev/null
cp "$results/summary.md" "$results/results.csv" "$results/provenance.json" "$here/"
for picture in R101-convergence R101-routes; do
    cp "$results/plots/$picture.png" "$results/plots/$picture.pdf" "$here/"
done
