"""An exclusive lock on a results folder: one runner at a time writes its runs.

The lock is a flock on RESULTS/.lock, so it goes with the process that holds it
(whatever ends it, SIGKILL included); the file names the holder for a message.
"""
import fcntl
import os
import socket
import time


class Busy(Exception):
    """The folder is locked by another runner: the message names it."""


def hold(results, command):
    """Takes the lock or raises Busy; returns the open file, which holds it."""
    path = os.path.join(results, ".lock")
    handle = open(path, "a+", encoding="utf-8")
    try:
        fcntl.flock(handle, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        handle.seek(0)
        holder = handle.read().strip() or "another process"
        handle.close()
        raise Busy(f"{results} is in use by {holder}; wait for it to end or use "
                   "another results folder") from None
    handle.seek(0)
    handle.truncate()
    handle.write(f"pid {os.getpid()} on {socket.gethostname()} (tools/experiment {command}, "
                 f"since {time.strftime('%Y-%m-%d %H:%M:%S %Z')})\n")
    handle.flush()
    return handle


def release(handle):
    try:
        handle.seek(0)
        handle.truncate()
    except OSError:
        pass
    handle.close()
