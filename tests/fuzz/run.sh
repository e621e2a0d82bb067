#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them all at once, each for SECONDS, with
# the converter's property test (tests/fuzz/convert_fuzz.sh) beside them.
#   tests/fuzz/run.sh [SECONDS [WORKDIR]]     (default 60 s, build-fuzz/runs)
# FUZZ_CPUS=0-2 confines the runs to those processors (taskset). Each target's
# log and its grown corpus stay in WORKDIR; a crash leaves its input there
# (crash-*, leak-*, timeout-*) and makes the script fail.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
work="${2:-$root/build-fuzz/runs}"
build="${FUZZ_BUILD:-$root/build-fuzz}" # FUZZ_BUILD: another build directory

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON -DBUILD_TESTING=OFF > /dev/null
targets=(fuzz_instance_checker fuzz_first_solution fuzz_command_line_nearest
         fuzz_command_line_ts fuzz_command_line_acs fuzz_command_line_mmas)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" > /dev/null

pin=()
if [ -n "${FUZZ_CPUS:-}" ]; then pin=(taskset -c "$FUZZ_CPUS"); fi

pids=()
for target in "${targets[@]}"; do
    mkdir -p "$work/$target/corpus"
    if [ "$target" = fuzz_instance_checker ]; then
        seeds=("$root/tests/fuzz/corpus/instance" "$root/examples" "$root/tests/fixtures/foundation"
               "$root/tests/fixtures/solution")
        dict="$root/tests/fuzz/instance.dict"
    elif [ "$target" = fuzz_first_solution ]; then
        seeds=("$root/tests/fuzz/corpus/first-solution")
        dict="$root/tests/fuzz/instance.dict"
    else
        seeds=("$root/tests/fuzz/corpus/cmdline")
        dict="$root/tests/fuzz/cmdline.dict"
    fi
    (cd "$work/$target" &&
        exec "${pin[@]}" "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=20 \
            -rss_limit_mb=2048 -dict="$dict" -print_final_stats=1 corpus "${seeds[@]}" \
            > "$work/$target.log" 2>&1) &
    pids+=($!)
done

# The converter's property test (Hypothesis) as a fuzz target beside them.
(exec bash "$root/tests/fuzz/convert_fuzz.sh" "$seconds" > "$work/convert_fuzz.log" 2>&1) &
convert_pid=$!

status=0
for k in "${!targets[@]}"; do
    if wait "${pids[$k]}"; then result=ok; else result=FAILED; status=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/${targets[$k]}.log")
    echo "${targets[$k]}: $result, ${runs:-?} executions (log: $work/${targets[$k]}.log)"
done
if wait "$convert_pid"; then result=ok; else result=FAILED; status=1; fi
echo "convert_fuzz: $result, $(tail -n 1 "$work/convert_fuzz.log") (log: $work/convert_fuzz.log)"
exit $status
