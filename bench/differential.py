#!/usr/bin/env python3
"""Differential runs: this build's programs against the code before the fast paths.

    bench/differential.py [--cases N] [--seed S] [--jobs J] [--build DIR] [--baseline COMMIT]
    bench/differential.py --print-baseline

The baseline is the commit's plain code with the later rule for the return to
the depot applied (bench/baseline-depot-return.patch), built once into
build-baseline-HASH/; --print-baseline builds it and prints its bin directory
(the golden files are generated with it).

Draws N runs (program, instance, options, seed) from S, runs each with both
builds under the test clock (TEST_CPU_CLOCK_STEP), so both take the same
decisions, and compares the whole standard output, the exit status and the
standard error (the statistics line's CPU seconds aside, which are the real
clock's). The instances are generated multi-visit ones of 8 to 260 customers
(bench/make_instance.py) and the bundled Solomon files. Prints each run that
differs as a command line to repeat it, then the counts; the exit status is 1
when any run differs, and the generated instances are then kept.
"""
import argparse
import concurrent.futures
import hashlib
import io
import os
import random
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run import BASELINE, ROOT  # noqa: E402

# The rule for the return to the depot (a customer is appended only when its
# route can still close in time; a swap's implied last return is tested like a
# depot entry), applied to the baseline's plain solution model, so that both
# builds follow the same rules.
MEND = os.path.join(ROOT, "bench", "baseline-depot-return.patch")

CPU_FIGURE = re.compile(r" cpu [0-9.e+-]+$", re.M)
SOLOMON = ["R101.txt", "RC105.txt", "C101.txt"]
# Colony options and the values drawn for them (each given with probability 0.35).
COLONY_OPTIONS = [("-NN", ["1", "2", "4"]), ("-alpha", ["1", "0.5", "2"]), ("-beta", ["1", "2", "0.7"]),
                  ("-nu", ["1", "3"]), ("-rho", ["0.1", "0.3"]), ("-Q", ["1", "2.5"]),
                  ("-colonysize", ["3", "7", "12"]), ("-psi", ["0.1", "0.7"]), ("-ls", ["0", "1"]),
                  ("-r", ["0", "1"])]


def draw_runs(rng, cases, directory):
    """The runs: (program, arguments, clock step); writes the generated instances."""
    generated = []
    for k in range(min(cases, 40)):
        path = os.path.join(directory, f"generated{k}.txt")
        with open(path, "w") as f:
            subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make_instance.py"),
                            str(rng.randint(8, 260)), str(rng.randint(1, 10**6))], stdout=f, check=True)
        generated.append(path)
    runs = []
    for _ in range(cases):
        if rng.random() < 0.7:
            path, service = rng.choice(generated), "10"
        else:
            name = rng.choice(SOLOMON)
            path, service = os.path.join(ROOT, "data", "bench", name), "90" if name == "C101.txt" else "10"
        program = rng.choice(["acs", "mmas", "ts"])
        args = ["-i", path, "-ST", service, "-s", str(rng.randint(1, 10**6)), "-v", "1",
                "-n", str(rng.choice([1, 1, 2]))]
        if program == "ts":
            args += ["-t", str(rng.choice([0.5, 1, 2]))]
            step = "0.0001"
        else:
            args += ["-t", str(rng.choice([2, 5, 10, 20]))]
            step = rng.choice(["0.002", "0.005"])
            for option, values in COLONY_OPTIONS:
                if rng.random() < 0.35:
                    args += [option, rng.choice(values)]
            if program == "acs" and rng.random() < 0.35:
                args += ["-expl", rng.choice(["0.2", "0.9"])]
        runs.append((program, args, step))
    return runs


def build_mended_baseline(commit):
    """Builds the baseline commit with MEND applied, once per commit and patch."""
    with open(MEND, "rb") as f:
        digest = hashlib.sha1(commit.encode() + b"\0" + f.read()).hexdigest()[:10]
    directory = os.path.join(ROOT, f"build-baseline-{digest}")
    binaries = os.path.join(directory, "bin")
    programs = ["acs", "mmas", "ts", "nearest"]
    if all(os.path.exists(os.path.join(binaries, p)) for p in programs):
        return binaries
    source = os.path.join(directory, "src")
    shutil.rmtree(source, ignore_errors=True)
    os.makedirs(source)
    archive = subprocess.run(["git", "-C", ROOT, "archive", commit], check=True,
                             capture_output=True).stdout
    tarfile.open(fileobj=io.BytesIO(archive)).extractall(source)
    with open(MEND, "rb") as f:
        subprocess.run(["patch", "-s", "-p1", "-d", source], stdin=f, check=True)
    subprocess.run(["cmake", "-S", source, "-B", directory, "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF"], check=True, capture_output=True)
    subprocess.run(["cmake", "--build", directory, "-j", "2", "--target"] + programs,
                   check=True, capture_output=True)
    return binaries


def outcome(binary, args, step):
    env = dict(os.environ, TEST_CPU_CLOCK_STEP=step)
    proc = subprocess.run([binary] + args, env=env, capture_output=True, timeout=900)
    return proc.returncode, proc.stdout, CPU_FIGURE.sub("", proc.stderr.decode(errors="replace"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cases", type=int, default=100, help="runs to compare")
    parser.add_argument("--seed", type=int, default=1, help="seed of the draw")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="runs at a time")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="build to check")
    parser.add_argument("--baseline", default=BASELINE, help="commit to compare with")
    parser.add_argument("--print-baseline", action="store_true",
                        help="build the baseline and print its bin directory")
    opts = parser.parse_args()
    if opts.print_baseline:
        print(build_mended_baseline(opts.baseline))
        return 0

    base = build_mended_baseline(opts.baseline)
    fast = os.path.join(opts.build, "bin")
    directory = tempfile.mkdtemp(prefix="differential-")
    runs = draw_runs(random.Random(opts.seed), opts.cases, directory)

    def compare(run):
        program, args, step = run
        same = outcome(os.path.join(base, program), args, step) == \
            outcome(os.path.join(fast, program), args, step)
        return same, f"TEST_CPU_CLOCK_STEP={step} {program} {' '.join(args)}"

    differing = 0
    with concurrent.futures.ThreadPoolExecutor(max(1, opts.jobs)) as pool:
        for same, line in pool.map(compare, runs):
            if not same:
                differing += 1
                print(f"differs: {line}", flush=True)
    print(f"differential: {len(runs)} runs, {differing} differing")
    if differing:
        print(f"differential: the generated instances are kept in {directory}")
        return 1
    shutil.rmtree(directory)
    return 0


if __name__ == "__main__":
    sys.exit(main())
