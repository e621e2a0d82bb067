#!/usr/bin/env python3
"""Whole-run benchmark: the programs of this build against a baseline commit.

    bench/run.py [--baseline COMMIT] [--time T] [--reps R] [--build DIR] [--programs LIST]

Builds the baseline commit (the code before the fast paths, with the work
counters) into build-baseline/ once, then runs acs, mmas and ts of both builds
on the benchmark instances for T CPU seconds each, alternately, R times, and
reports the work per CPU second from the "-v 1" statistics line (iterations for
acs and mmas, tabu steps for ts): the best of the R runs of each build (other
jobs on a shared machine only ever slow a run down) and the ratio of the two
bests, and the median peak memory: the resident set, and its private part (the
anonymous pages: heap, stack and the data the program writes; the pages of code
and of the shared libraries are shared between processes and mapped by the
kernel in blocks around each page used). A second table compares the same
work: both builds run under the test clock (TEST_CPU_CLOCK_STEP), so they take
the same decisions and do the same iterations, and the ratio is that of their
CPU times for it (the phases of a run switch at CPU-time points, so in a
real-clock run the faster build also spends its time in a different mix of
phases). Then the start-up time (reading and candidate lists, acs -n 0) on a
generated instance of about 1000 nodes. Prints Markdown tables.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tarfile
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data", "bench")
BASELINE = "3baf549"  # the literal code with the work counters

INSTANCES = [("R101", "R101.txt"), ("RC105", "RC105.txt"), ("C101", "C101.txt"),
             ("multi200", "multi200.txt"), ("multi400", "multi400.txt")]
SERVICE = {"C101": "90"}
STATS = re.compile(r"stats: try \d+ iterations (\d+) constructions (\d+) steps (\d+) "
                   r"evaluations (\d+) cpu ([0-9.e+-]+)")


def build_baseline(commit, directory):
    """Builds the baseline's programs from the repository's history."""
    binary = os.path.join(directory, "bin", "acs")
    if os.path.exists(binary):
        return os.path.join(directory, "bin")
    source = os.path.join(directory, "src")
    os.makedirs(source, exist_ok=True)
    archive = subprocess.run(["git", "-C", ROOT, "archive", commit], check=True,
                             capture_output=True).stdout
    with tempfile.TemporaryFile() as f:
        f.write(archive)
        f.seek(0)
        tarfile.open(fileobj=f).extractall(source)
    subprocess.run(["cmake", "-S", source, "-B", directory, "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF"], check=True, capture_output=True)
    subprocess.run(["cmake", "--build", directory, "-j", str(os.cpu_count() or 2), "--target",
                    "acs", "mmas", "ts"], check=True, capture_output=True)
    return os.path.join(directory, "bin")


def memory_now(pid):
    """VmHWM and RssAnon of a running process in KiB, or zeros once it has gone."""
    values = {"VmHWM:": 0, "RssAnon:": 0}
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                key = line.split(maxsplit=1)[0] if line.strip() else ""
                if key in values:
                    values[key] = int(line.split()[1])
    except OSError:
        pass
    return values["VmHWM:"], values["RssAnon:"]


def run(binary, args, statuses=(0,)):
    """Runs a program; returns its standard error, its peak memory and CPU seconds.
    An exit status outside statuses ends the benchmark.

    The peak memory is a pair in KiB: the process's own high-water mark of its
    resident set, read while it runs (the maximum resident size that wait4
    reports would include the memory of this interpreter, which the child shares
    until it executes the program), and the largest private part read.
    """
    with tempfile.TemporaryFile() as err:
        proc = subprocess.Popen([binary] + args, stdout=subprocess.DEVNULL, stderr=err)
        peak, private = 0, 0
        while True:
            resident, anonymous = memory_now(proc.pid)
            peak, private = max(peak, resident), max(private, anonymous)
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                break
            time.sleep(0.02)
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode not in statuses:
            sys.exit(f"bench: {binary} {' '.join(args)} failed with status {status}")
        err.seek(0)
        return err.read().decode(), (peak, private), usage.ru_utime + usage.ru_stime


def throughput(bin_dir, program, instance, seconds):
    name, file = instance
    args = ["-i", os.path.join(DATA, file), "-ST", SERVICE.get(name, "10"), "-t", str(seconds),
            "-s", "1", "-v", "1"]
    err, peaks, _ = run(os.path.join(bin_dir, program), args)
    m = STATS.search(err)
    if not m:
        sys.exit(f"bench: no statistics line from {program} on {name}")
    iterations, _, steps, _, cpu = m.groups()
    work = int(steps) if program == "ts" else int(iterations)
    return work / float(cpu), peaks


# The test clock of the same-work runs: seconds per clock sample, and the
# virtual seconds per instance (200 where not listed); ts reads the clock once a
# tabu step, the colony programs far less often per unit of work.
SAME_WORK_STEP = {"acs": "0.002", "mmas": "0.002", "ts": "0.0001"}
SAME_WORK_SECONDS = {("acs", "multi200"): 100, ("acs", "multi400"): 100,
                     ("mmas", "multi200"): 100, ("mmas", "multi400"): 100,
                     ("ts", "multi200"): 100, ("ts", "multi400"): 50}


def same_work(bin_dir, program, instance):
    """One run under the test clock: (work, CPU seconds of the try)."""
    name, file = instance
    args = ["-i", os.path.join(DATA, file), "-ST", SERVICE.get(name, "10"), "-t",
            str(SAME_WORK_SECONDS.get((program, name), 200)), "-s", "1", "-v", "1"]
    env = dict(os.environ, TEST_CPU_CLOCK_STEP=SAME_WORK_STEP[program])
    proc = subprocess.run([os.path.join(bin_dir, program)] + args, env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    m = STATS.search(proc.stderr.decode())
    if not m:
        sys.exit(f"bench: no statistics line from {program} on {name}")
    iterations, _, steps, _, cpu = m.groups()
    return (int(steps) if program == "ts" else int(iterations)), float(cpu)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--baseline", default=BASELINE, help="commit to compare with")
    parser.add_argument("--time", type=float, default=3, help="CPU seconds per run")
    parser.add_argument("--reps", type=int, default=5, help="runs of each build")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="build to measure")
    parser.add_argument("--programs", default="acs,mmas,ts", help="comma-separated programs")
    parser.add_argument("--same-work-reps", type=int, default=5, help="same-work runs of each build")
    parser.add_argument("--no-startup", action="store_true", help="skip the start-up measurement")
    opts = parser.parse_args()
    programs = [p for p in opts.programs.split(",") if p]  # none: the start-up only

    # One directory per baseline commit: a build of another commit is never taken for it.
    commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short=10", opts.baseline],
                            check=True, capture_output=True, text=True).stdout.strip()
    default = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short=10", BASELINE],
                             check=True, capture_output=True, text=True).stdout.strip()
    name = "build-baseline" if commit == default else f"build-baseline-run-{commit}"
    base = build_baseline(commit, os.path.join(ROOT, name))
    fast = os.path.join(opts.build, "bin")
    print("| program | instance | baseline /s | this build /s | ratio | peak KiB baseline | this build "
          "| private KiB baseline | this build |")
    print("|---|---|---|---|---|---|---|---|---|")
    for program in programs:
        for instance in INSTANCES:
            rates, memory = {"b": [], "f": []}, {"b": [], "f": []}
            for _ in range(opts.reps):
                for key, bin_dir in (("b", base), ("f", fast)):
                    rate, peaks = throughput(bin_dir, program, instance, opts.time)
                    rates[key].append(rate)
                    memory[key].append(peaks)
            b, f = max(rates["b"]), max(rates["f"])
            medians = [statistics.median(m[i] for m in memory[k]) for i in (0, 1) for k in "bf"]
            print(f"| {program} | {instance[0]} | {b:.1f} | {f:.1f} | {f / b:.2f} | "
                  + " | ".join(f"{m:.0f}" for m in medians) + " |", flush=True)

    print("\n| program | instance | work | baseline CPU s | this build CPU s | ratio |")
    print("|---|---|---|---|---|---|")
    for program in programs:
        for instance in INSTANCES:
            cpu = {"b": [], "f": []}
            work = set()
            for _ in range(opts.same_work_reps):
                for key, bin_dir in (("b", base), ("f", fast)):
                    w, c = same_work(bin_dir, program, instance)
                    work.add(w)
                    cpu[key].append(c)
            if len(work) != 1:
                sys.exit(f"bench: {program} on {instance[0]} did not repeat its work under the test clock")
            b, f = min(cpu["b"]), min(cpu["f"])
            print(f"| {program} | {instance[0]} | {work.pop()} | {b:.2f} | {f:.2f} | {b / f:.2f} |",
                  flush=True)

    if opts.no_startup:
        return
    # Start-up: reading and candidate lists at about 1000 nodes.
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make_instance.py"), "570", "3"],
                       stdout=f, check=True)
        path = f.name
    try:
        times = {}
        for label, bin_dir in (("baseline", base), ("this build", fast)):
            best = min(run(os.path.join(bin_dir, "acs"), ["-i", path, "-ST", "10", "-n", "0", "-s", "1"],
                           (0, 2))[2]  # -n 0 runs no try: no solution, status 2 in this build
                       for _ in range(opts.reps))
            times[label] = best
        print(f"\nStart-up (acs -n 0, 1027 nodes): baseline {times['baseline']:.2f} s, "
              f"this build {times['this build']:.2f} s")
    finally:
        os.unlink(path)


if __name__ == "__main__":
    main()
