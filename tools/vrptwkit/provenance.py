"""What made a results folder: RESULTS/provenance.json holds one entry per run
or submission (a resumed plan may mix builds, and the entries say so): the
tool's and the programs' versions, the git commit of the source tree of the
programs' build (and whether it had uncommitted changes), the build type and
compiler, the machine (CPU model, cores), the command line and the plan."""
import hashlib
import json
import os
import platform
import socket
import subprocess
import sys
import time

from . import rows, toolkit_version


def output_of(command, cwd=None):
    try:
        done = subprocess.run(command, capture_output=True, text=True, cwd=cwd, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return done.stdout.strip() if done.returncode == 0 else None


def cmake_cache(bin_dir):
    """Entries of the CMakeCache.txt of the build that holds BIN_DIR (bin/ of the build)."""
    entries = {}
    path = os.path.join(os.path.dirname(os.path.abspath(bin_dir)), "CMakeCache.txt")
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            for line in source:
                if ":" in line and "=" in line and not line.startswith(("#", "//")):
                    key, value = line.rstrip("\n").split("=", 1)
                    entries[key.split(":", 1)[0]] = value
    except OSError:
        return {}
    return entries


def git_state(source):
    if not source:
        return {"commit": None, "dirty": None}
    commit = output_of(["git", "-C", source, "rev-parse", "HEAD"])
    status = output_of(["git", "-C", source, "status", "--porcelain", "--untracked-files=no"])
    return {"commit": commit, "dirty": None if status is None else bool(status)}


def cpu_model():
    try:
        with open("/proc/cpuinfo", encoding="utf-8", errors="replace") as source:
            for line in source:
                if line.lower().startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or platform.machine()


def usable_cores():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count()


def programs_versions(bin_dir, programs):
    found = {}
    for name in list(dict.fromkeys(programs)) + ["check_solution"]:
        found[name] = output_of([os.path.join(bin_dir, name), "--version"])
    return found


def plan_digest(path):
    try:
        with open(path, "rb") as source:
            return hashlib.sha256(source.read()).hexdigest()
    except OSError:
        return None


def entry(command, bin_dir, programs, plan_path):
    cache = cmake_cache(bin_dir)
    compiler = cache.get("CMAKE_CXX_COMPILER")
    return {
        "date": time.strftime("%Y-%m-%dT%H:%M:%S%z"),
        "command": [os.path.basename(sys.argv[0])] + sys.argv[1:] if command is None else command,
        "tool": f"experiment {toolkit_version()}",
        "programs": programs_versions(bin_dir, programs),
        "bin": os.path.abspath(bin_dir),
        "source": cache.get("CMAKE_HOME_DIRECTORY"),
        "git": git_state(cache.get("CMAKE_HOME_DIRECTORY")),
        "build_type": cache.get("CMAKE_BUILD_TYPE"),
        "compiler": {"path": compiler,
                     "version": (output_of([compiler, "--version"]) or "").split("\n")[0]
                     if compiler else None},
        "host": socket.gethostname(),
        "cpu": cpu_model(),
        "cores": os.cpu_count(),
        "usable_cores": usable_cores(),
        "system": platform.platform(),
        "python": platform.python_version(),
        "plan": os.path.basename(plan_path),
        "plan_sha256": plan_digest(plan_path),
    }


def record(results, bin_dir, programs, command=None):
    """Adds this invocation's entry to RESULTS/provenance.json."""
    path = os.path.join(results, "provenance.json")
    entries = []
    try:
        with open(path, encoding="utf-8") as source:
            entries = json.load(source).get("entries", [])
    except (OSError, ValueError, AttributeError):
        entries = []
    entries.append(entry(command, bin_dir, programs, os.path.join(results, "plan.json")))
    rows.write_atomically(path, json.dumps({"entries": entries}, indent=1) + "\n")
    return entries[-1]
