"""Local runs: the plan's pending runs, N solvers at a time, with a progress line.

The runner starts the solvers itself (no pool of Python workers): each is a child
that dies with the runner (see execute.with_parent). SIGINT and SIGTERM stop the
batch: no queued run starts, the running solvers get the same signal, and after a
second any that is still there is killed; their rows are dropped (a rerun makes
those runs again), and run_local raises Stopped.
"""
import os
import signal
import sys
import time

from . import execute, rows

STOP_SIGNALS = (signal.SIGINT, signal.SIGTERM)
GRACE = 1.0  # seconds the stopped solvers get before SIGKILL


class Stopped(Exception):
    """The batch was stopped by a signal; .signum is its number."""

    def __init__(self, signum):
        super().__init__(signal.Signals(signum).name)
        self.signum = signum


def pending(plan, results, retry_failed=False, stale=None):
    """The runs without a row, with a row made on other instance content (or
    before the content was recorded), or, with retry_failed, with a row whose
    status is not 0. STALE, a list, gets the keys of the runs whose row was made
    on other content."""
    todo = []
    for run in plan.runs:
        row = rows.read_row(results, run.key)
        changed = row is not None and row.get("instance_hash", "") != run.instance_hash
        if changed and stale is not None:
            stale.append(run.key)
        if row is None or changed or (retry_failed and row.get("status") != "0"):
            todo.append(run)
    return todo


def clock(seconds):
    seconds = int(round(seconds))
    return f"{seconds // 3600}:{seconds // 60 % 60:02d}:{seconds % 60:02d}"


class Progress:
    """'runs done / total, elapsed, estimated time left' on standard error."""

    def __init__(self, total, stream=sys.stderr):
        self.total = total
        self.done = 0
        self.start = time.monotonic()
        self.stream = stream
        self.live = stream.isatty()

    def step(self, row):
        self.done += 1
        elapsed = time.monotonic() - self.start
        left = elapsed / self.done * (self.total - self.done)
        line = (f"[{self.done}/{self.total}] elapsed {clock(elapsed)}, "
                f"left ~{clock(left)}")
        if row.get("status") != "0" or row.get("check") != "feasible":
            # A failing run gets a line of its own, whatever the terminal.
            end = "\n" if not self.live else "\x1b[K\n"
            self.stream.write(f"\r{row['run']}: status {row.get('status')}, "
                              f"check {row.get('check')} {row.get('note', '')}".rstrip() + end)
        self.stream.write(("\r" + line + "\x1b[K") if self.live else line + "\n")
        self.stream.flush()

    def close(self):
        if self.live:
            self.stream.write("\n")


def error_row(run, error):
    """Not even the row could be written (a full disk, a lost folder)."""
    return {"run": run.key, "status": "error", "check": "",
            "note": f"{error.filename or ''}: {error.strerror}"}


def run_local(plan, results, bin_dir, jobs, retry_failed=False):
    """Runs what is pending; returns the number of runs made."""
    stale = []
    todo = pending(plan, results, retry_failed, stale)
    if stale:
        print(f"experiment: {len(stale)} runs have a row made on other instance content "
              f"(or before the content was recorded; first: {stale[0]}); they run again",
              file=sys.stderr)
    skipped = len(plan.runs) - len(todo)
    if skipped:
        print(f"experiment: {skipped} of {len(plan.runs)} runs already have a row; "
              "skipping them", file=sys.stderr)
    if not todo:
        return 0
    progress = Progress(len(todo))
    queue = list(reversed(todo))
    running = {}  # pid -> execute.Started
    stop = []

    def on_signal(signum, frame):
        if not stop:
            stop.append(signum)
        for started in list(running.values()):
            started.signal(signum)

    previous = {s: signal.signal(s, on_signal) for s in STOP_SIGNALS}
    try:
        while (queue or running) and not stop:
            while queue and len(running) < max(1, jobs) and not stop:
                run = queue.pop()
                started = execute.Started(run, results, bin_dir)
                try:
                    failed = started.start()
                except OSError as error:
                    failed = error_row(run, error)
                if failed:
                    progress.step(failed)
                else:
                    running[started.pid] = started
            if stop or not running:
                continue
            pid, status, usage = wait_any()
            if pid is None:  # the children are gone (reaped elsewhere)
                running.clear()
                continue
            if not pid:
                time.sleep(0.02)
                continue
            started = running.pop(pid, None)
            if started is None:
                continue
            code = started.reaped(status)
            if stop:
                break
            try:
                row = started.finish(code, usage)
            except OSError as error:
                row = error_row(started.run, error)
            progress.step(row)
        if stop:
            stop_running(running)
    finally:
        for signum, handler in previous.items():
            signal.signal(signum, handler)
    progress.close()
    if stop:
        print(f"experiment: stopped by {signal.Signals(stop[0]).name}: {len(queue)} queued "
              f"runs cancelled, the runs that were running have no row; the finished runs "
              "are kept, a rerun goes on", file=sys.stderr)
        raise Stopped(stop[0])
    return len(todo)


def wait_any():
    """(pid, status, usage) of a child that ended, pid 0 while none has, None
    when there are no children left."""
    try:
        return os.wait4(-1, os.WNOHANG)
    except ChildProcessError:
        return None, 0, None


def stop_running(running):
    """Waits up to GRACE seconds for the signalled solvers, then kills the rest."""
    deadline = time.monotonic() + GRACE
    while running:
        pid, status, _ = wait_any()
        if pid is None:
            break
        if pid:
            if pid in running:
                running.pop(pid).reaped(status)
            continue
        if time.monotonic() > deadline:
            for started in running.values():
                started.signal(signal.SIGKILL)
            deadline = float("inf")
        time.sleep(0.02)


def default_jobs():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1
