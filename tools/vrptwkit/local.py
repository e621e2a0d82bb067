"""Local runs: the plan's pending runs on N worker processes, with a progress line."""
import os
import sys
import time
from concurrent.futures import ProcessPoolExecutor, as_completed

from . import execute, rows


def pending(plan, results, retry_failed=False):
    """The runs without a row (or, with retry_failed, with a row whose status is not 0)."""
    todo = []
    for run in plan.runs:
        row = rows.read_row(results, run.key)
        if row is None or (retry_failed and row.get("status") != "0"):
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


def run_local(plan, results, bin_dir, jobs, retry_failed=False):
    """Runs what is pending; returns the number of runs made."""
    todo = pending(plan, results, retry_failed)
    skipped = len(plan.runs) - len(todo)
    if skipped:
        print(f"experiment: {skipped} of {len(plan.runs)} runs already have a row; "
              "skipping them", file=sys.stderr)
    if not todo:
        return 0
    progress = Progress(len(todo))
    with ProcessPoolExecutor(max_workers=max(1, jobs)) as pool:
        futures = {pool.submit(execute.execute, run, results, bin_dir): run for run in todo}
        try:
            for future in as_completed(futures):
                try:
                    row = future.result()
                except OSError as error:
                    # Not even the row could be written (a full disk, a lost folder).
                    row = {"run": futures[future].key, "status": "error",
                           "check": "", "note": f"{error.filename or ''}: {error.strerror}"}
                progress.step(row)
        except KeyboardInterrupt:
            for future in futures:
                future.cancel()
            progress.close()
            print("experiment: interrupted; the finished runs are kept, a rerun goes on",
                  file=sys.stderr)
            raise
    progress.close()
    return len(todo)


def default_jobs():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1
