"""The lock on a results folder: one runner at a time writes its runs.

A local runner and a Slurm submission hold it exclusively; the tasks of a Slurm
array share it, so that a local runner is refused while a task runs and a task
refuses to start while a local runner holds the folder. The lock is a flock on
RESULTS/.lock, so it goes with the process that holds it (whatever ends it,
SIGKILL included); the file names the exclusive holder for the message. On a
file system without locks (some parallel file systems) the tools go on unlocked,
with a warning.
"""
import errno
import fcntl
import os
import socket
import sys
import time

UNSUPPORTED = {errno.ENOLCK, errno.ENOSYS, errno.EOPNOTSUPP, errno.EINVAL}


class Busy(Exception):
    """The folder is locked by another runner: the message names it."""


def hold(results, command, shared=False):
    """Takes the lock or raises Busy; returns the open file, which holds it."""
    path = os.path.join(results, ".lock")
    handle = open(path, "a+", encoding="utf-8")
    try:
        fcntl.flock(handle, (fcntl.LOCK_SH if shared else fcntl.LOCK_EX) | fcntl.LOCK_NB)
    except BlockingIOError:
        handle.seek(0)
        holder = handle.read().strip() or "Slurm array tasks"
        handle.close()
        raise Busy(f"{results} is in use by {holder}; wait for it to end or use "
                   "another results folder") from None
    except OSError as error:
        if error.errno not in UNSUPPORTED:
            handle.close()
            raise
        print(f"experiment: {path}: the file system takes no locks ({error.strerror}); "
              "going on unlocked: run one runner at a time on this folder", file=sys.stderr)
        return handle
    handle.seek(0)
    handle.truncate()  # a holder killed before it could clear its line
    if not shared:
        handle.write(f"pid {os.getpid()} on {socket.gethostname()} (tools/experiment "
                     f"{command}, since {time.strftime('%Y-%m-%d %H:%M:%S %Z')})\n")
        handle.flush()
    return handle


def release(handle, shared=False):
    if not shared:
        try:
            handle.seek(0)
            handle.truncate()
        except OSError:
            pass
    handle.close()
