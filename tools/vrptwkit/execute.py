"""One run of a plan: the program on its instance, then the checker on its -sol file.

Every run leaves results/runs/KEY/ with out.txt (standard output), err.txt
(standard error) and sol.txt (the -sol file), and its row file. A run that fails
(a missing program, a crash, a non-zero exit, a signal) still leaves its row, with
the status and a note saying what failed.
"""
import json
import os
import re
import shlex
import signal
import subprocess

from . import rows

BEST = re.compile(r"^best (\S+) depots (\S+) time (\S+)\s*$")
FINAL = re.compile(r"^Final solution: (\S+) Depots: (\S+) time: (\S+)\s*$")
ITERATIONS = re.compile(r"^Iterations:\s*(\d+)")
STATS = re.compile(r"^stats: try \d+ iterations (\d+)")


def run_best(output):
    """(cost text, routes, time text) of the run's best over all tries, or None.

    Per try its last "best" line (a try's lines only improve; the last try's is
    repeated with six decimals by "Final solution:"), then the fewest routes and
    the lowest cost, the first on a tie."""
    tries, new_try = [], True
    for line in output.splitlines():
        if line.startswith("begin try "):
            new_try = True
            continue
        match = BEST.match(line) or FINAL.match(line)
        if not match:
            continue
        if match.re is FINAL:
            if not new_try and tries:
                tries[-1] = match.groups()
            continue
        if new_try or not tries:
            tries.append(match.groups())
        else:
            tries[-1] = match.groups()
        new_try = False
    best = None
    for cost, routes, time in tries:
        try:
            key = (int(routes), float(cost))
        except ValueError:
            continue
        if best is None or key < best[0]:
            best = (key, (cost, int(routes), time))
    return best[1] if best else None


def iterations(output, errors):
    for text, pattern in ((output, ITERATIONS), (errors, STATS)):
        found = [m.group(1) for m in map(pattern.match, text.splitlines()) if m]
        if found:
            return found[-1]
    return ""


def describe_status(code):
    if code < 0:
        try:
            return f"signal {signal.Signals(-code).name}"
        except ValueError:
            return f"signal {-code}"
    return str(code)


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            return source.read()
    except OSError:
        return ""


def first_line(text):
    lines = [line for line in text.splitlines() if line.strip()]
    return lines[0] if lines else ""


def check(bin_dir, run, sol, out):
    """(verdict, distance) of the -sol file against the run's output."""
    if not os.path.isfile(sol):
        return "no solution file", ""
    if os.path.getsize(sol) == 0:
        return "no solution", ""
    checker = os.path.join(bin_dir, "check_solution")
    command = [checker, "-i", run.path, "-ST", run.service, "-f", sol, "--best", out, "--json"]
    try:
        done = subprocess.run(command, capture_output=True, text=True)
    except OSError as error:
        return f"error: {checker}: {error.strerror}", ""
    if done.returncode == 2:
        return f"error: {first_line(done.stderr)}", ""
    try:
        report = json.loads(done.stdout)
    except json.JSONDecodeError:
        return f"error: unreadable checker report (status {done.returncode})", ""
    distance = f"{report['distance']:.6f}" if report["distance"] is not None else ""
    if report["verdict"] == "feasible" and done.returncode == 0:
        return "feasible", distance
    broken = sorted({v["rule"] for v in report["violations"]})
    return "rejected: " + " ".join(broken), distance


class Terminated(Exception):
    """The worker was asked to stop (SIGTERM, e.g. a Slurm time limit)."""


def execute(run, results, bin_dir, watch_sigterm=False):
    """Runs one plan item and writes its row file; returns the row."""
    folder = os.path.join(results, "runs", run.key)
    os.makedirs(folder, exist_ok=True)
    out, err, sol = (os.path.join(folder, name) for name in ("out.txt", "err.txt", "sol.txt"))
    program = os.path.join(bin_dir, run.program)
    row = {"instance": run.instance, "program": run.program, "seed": run.seed,
           "options": run.options, "run": run.key}
    command = [program, "-i", run.path, "-s", str(run.seed), "-sol", sol]
    words = shlex.split(run.options)
    if "-ST" not in words[0::2]:
        command += ["-ST", run.service]
    command += words

    terminated = []
    child = None

    def on_sigterm(signum, frame):
        terminated.append(signum)
        if child is not None and child.poll() is None:
            child.send_signal(signal.SIGTERM)

    previous = signal.signal(signal.SIGTERM, on_sigterm) if watch_sigterm else None
    try:
        for stale in (out, err, sol):
            if os.path.exists(stale):
                os.unlink(stale)
        with open(out, "w") as stdout, open(err, "w") as stderr:
            try:
                child = subprocess.Popen(command, stdout=stdout, stderr=stderr,
                                         stdin=subprocess.DEVNULL)
            except OSError as error:
                row.update(status="not run", note=f"{program}: {error.strerror}")
                rows.write_row(results, row)
                return row
            code = child.wait()
    except OSError as error:
        row.update(status="error", note=f"{folder}: {error.strerror}")
        rows.write_row(results, row)
        return row
    finally:
        if watch_sigterm:
            signal.signal(signal.SIGTERM, previous)

    output, errors = read(out), read(err)
    row["status"] = describe_status(code)
    notes = []
    if terminated:
        notes.append("terminated by SIGTERM (a time limit?)")
    if code != 0:
        message = first_line(errors)
        notes.append(f"exit status {row['status']}" + (f": {message}" if message else ""))
    best = run_best(output)
    if best:
        row["cost"], row["routes"], row["best_time"] = best
    row["iterations"] = iterations(output, errors)
    row["check"], row["distance"] = check(bin_dir, run, sol, out)
    row["note"] = "; ".join(notes)
    rows.write_row(results, row)
    if terminated:
        raise Terminated()
    return row
