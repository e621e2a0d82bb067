"""One run of a plan: the program on its instance, then the checker on its -sol file.

Every run leaves results/runs/KEY/ with out.txt (standard output), err.txt
(standard error) and sol.txt (the -sol file), and its row file. A run that fails
(a missing program, a crash, a non-zero exit, a signal) still leaves its row, with
the status and a note saying what failed. The runner adds "-v 1" (unless the set
gives -v) for the work counts of the row; it only adds a line to standard error.

Every process started here dies with the process that started it (Linux's
parent-death signal), so a runner killed even by SIGKILL leaves no solver behind.
"""
import ctypes
import json
import os
import re
import shlex
import signal
import subprocess
import sys
import time

from . import rows, vrplib_sol

BEST = re.compile(r"^best (\S+) depots (\S+) time (\S+)\s*$")
FINAL = re.compile(r"^Final solution: (\S+) Depots: (\S+) time: (\S+)\s*$")
ITERATIONS = re.compile(r"^Iterations:\s*(\d+)")
STATS = re.compile(r"^stats: try \d+ iterations (\d+) constructions (\d+) steps (\d+) "
                   r"evaluations (\d+)")
WORK = ("iterations", "constructions", "steps", "evaluations")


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
    for cost, routes, at in tries:
        try:
            key = (int(routes), float(cost))
        except ValueError:
            continue
        if best is None or key < best[0]:
            best = (key, (cost, int(routes), at))
    return best[1] if best else None


def work_counts(output, errors):
    """The "-v 1" counts summed over the tries; without them the "Iterations:"
    line of mmas, or nothing."""
    found = [m.groups() for m in map(STATS.match, errors.splitlines()) if m]
    if found:
        return {name: str(sum(int(f[k]) for f in found)) for k, name in enumerate(WORK)}
    last = [m.group(1) for m in map(ITERATIONS.match, output.splitlines()) if m]
    return {"iterations": last[-1]} if last else {}


PR_SET_PDEATHSIG = 1
try:
    LIBC = ctypes.CDLL(None, use_errno=True) if sys.platform.startswith("linux") else None
except OSError:
    LIBC = None


def with_parent(parent):
    """A preexec function: the child gets SIGKILL when PARENT dies, and ends at
    once when it died already (between fork and prctl)."""
    def arm():
        if LIBC is not None:
            LIBC.prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
        if os.getppid() != parent:
            os._exit(111)
    return arm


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
    """The first message line of a standard error, the work counts left out."""
    lines = [line for line in text.splitlines()
             if line.strip() and not STATS.match(line)]
    return lines[0] if lines else ""


def limit_options(run):
    """The -maxduration the run had (its set's, else the instance's limit file), for
    the checker, which must judge the routes by the same limit."""
    words = shlex.split(run.options)
    given = [words[k + 1] for k in range(0, len(words) - 1, 2) if words[k] == "-maxduration"]
    limit = given[-1] if given else run.duration
    return ["-maxduration", limit] if limit else []


def check(bin_dir, run, sol, out):
    """(verdict, distance) of the -sol file against the run's output."""
    if not os.path.isfile(sol):
        return "no solution file", ""
    if os.path.getsize(sol) == 0:
        return "no solution", ""
    checker = os.path.join(bin_dir, "check_solution")
    command = [checker, "-i", run.path, "-ST", run.service, "-f", sol, "--best", out, "--json"]
    command += limit_options(run)
    try:
        # A session of its own: a Ctrl-C at the terminal, which stops the batch,
        # does not cut the check of a run that has ended.
        done = subprocess.run(command, capture_output=True, text=True, start_new_session=True,
                              preexec_fn=with_parent(os.getpid()))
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


def cpu_seconds(usage):
    return f"{usage.ru_utime + usage.ru_stime:.3f}" if usage is not None else ""


class Started:
    """The solver of one run, started; finish() checks its solution and writes the row."""

    def __init__(self, run, results, bin_dir):
        self.run, self.results, self.bin_dir = run, results, bin_dir
        self.folder = os.path.join(results, "runs", run.key)
        self.out, self.err, self.sol = (os.path.join(self.folder, name)
                                        for name in ("out.txt", "err.txt", "sol.txt"))
        self.program = os.path.join(bin_dir, run.program)
        self.row = {"instance": run.instance, "program": run.program, "set": run.name,
                    "seed": run.seed, "options": run.options, "run": run.key,
                    "instance_hash": run.instance_hash}
        self.process = None

    def command(self):
        run = self.run
        command = [self.program, "-i", run.path, "-s", str(run.seed), "-sol", self.sol]
        words = shlex.split(run.options)
        if "-ST" not in words[0::2]:
            command += ["-ST", run.service]
        if "-v" not in words[0::2]:
            command += ["-v", "1"]
        if run.duration and "-maxduration" not in words[0::2]:
            command += ["-maxduration", run.duration]
        return command + words

    def start(self):
        """Starts the solver; returns the row when it could not start (written)."""
        try:
            os.makedirs(self.folder, exist_ok=True)
            for stale in (self.out, self.err, self.sol):
                if os.path.exists(stale):
                    os.unlink(stale)
            with open(self.out, "w") as stdout, open(self.err, "w") as stderr:
                try:
                    self.process = subprocess.Popen(
                        self.command(), stdout=stdout, stderr=stderr,
                        stdin=subprocess.DEVNULL, preexec_fn=with_parent(os.getpid()))
                except OSError as error:
                    self.row.update(status="not run", note=f"{self.program}: {error.strerror}")
                    rows.write_row(self.results, self.row)
                    return self.row
        except OSError as error:
            self.row.update(status="error",
                            note=f"{error.filename or self.folder}: {error.strerror}")
            rows.write_row(self.results, self.row)
            return self.row
        return None

    @property
    def pid(self):
        return self.process.pid

    def signal(self, signum):
        if self.process is not None and self.process.returncode is None:
            try:
                os.kill(self.process.pid, signum)
            except ProcessLookupError:
                pass

    def reaped(self, status):
        """The exit code (negative: the signal) from a wait status."""
        code = os.waitstatus_to_exitcode(status)
        self.process.returncode = code
        return code

    def finish(self, code, usage, stopped=""):
        """Checks the run's solution and writes its row; returns the row."""
        row = self.row
        output, errors = read(self.out), read(self.err)
        row["status"] = describe_status(code)
        row["cpu_time"] = cpu_seconds(usage)
        notes = []
        if stopped:
            row["stopped"] = stopped
            notes.append(f"stopped by {stopped} (a time limit?)")
        if code != 0:
            message = first_line(errors)
            notes.append(f"exit status {row['status']}" + (f": {message}" if message else ""))
        best = run_best(output)
        if best:
            row["cost"], row["routes"], row["best_time"] = best
        row.update(work_counts(output, errors))
        row["check"], row["distance"] = check(self.bin_dir, self.run, self.sol, self.out)
        vrplib_sol.write_beside(self.sol, row["distance"])  # the same routes, VRPLIB form
        row["note"] = "; ".join(notes)
        rows.write_row(self.results, row)
        return row


def execute(run, results, bin_dir, watch_sigterm=False):
    """Runs one plan item and writes its row file; returns the row. With
    watch_sigterm (a Slurm task), SIGTERM lets the solver end its run: the
    solver normally has the signal itself (Slurm signals every process of the
    step); it is passed on when the solver is still running half a second later.
    The row is written, marked stopped, and Terminated is raised."""
    started = Started(run, results, bin_dir)
    terminated = []

    def on_sigterm(signum, frame):
        terminated.append(time.monotonic())

    previous = signal.signal(signal.SIGTERM, on_sigterm) if watch_sigterm else None
    try:
        failed = started.start()
        if failed:
            return failed
        passed_on = killed = False
        while True:
            pid, status, usage = os.wait4(started.pid, os.WNOHANG)
            if pid:
                break
            if terminated:
                waited = time.monotonic() - terminated[0]
                if waited > 0.5 and not passed_on:
                    started.signal(signal.SIGTERM)
                    passed_on = True
                elif waited > 10 and not killed:
                    started.signal(signal.SIGKILL)
                    killed = True
            time.sleep(0.02)
        code = started.reaped(status)
    finally:
        if watch_sigterm:
            signal.signal(signal.SIGTERM, previous)
    row = started.finish(code, usage, "SIGTERM" if terminated else "")
    if terminated:
        raise Terminated()
    return row
