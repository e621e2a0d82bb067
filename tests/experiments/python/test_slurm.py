"""tools/experiment slurm on a real single-node cluster (scripts/slurm-cluster):
the same plan run locally and as a job array gives the same table.

Exits 77 (reported by CTest as skipped) where Slurm or munge is not installed,
unless VRPTW_REQUIRE_SLURM=1 asks for the test (as CI does)."""
import csv
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from support import DATA, REPO, tool

SKIP = 77
CLUSTER = os.path.join(REPO, "scripts", "slurm-cluster")
PLAN = ["--programs", "nearest,ts", "--seeds", "1,2", "--options", "-t 0.5",
        os.path.join(DATA, "solomon-inst", "R101.txt"), os.path.join(DATA, "solomon", "RC101.txt")]
# What a CPU-time cut cannot change; nearest's figures are fully determined.
SAME = ["instance", "program", "seed", "options", "status", "check", "run"]
DETERMINED = ["routes", "cost", "distance"]


def table(results):
    with open(os.path.join(results, "results.csv"), encoding="utf-8", newline="") as source:
        return list(csv.DictReader(source))


class SlurmArray(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="slurm-test-")
        cls.cluster = os.path.join(cls.folder, "cluster")
        started = subprocess.run([CLUSTER, "start", cls.cluster], capture_output=True,
                                 text=True)
        if started.returncode != 0:
            subprocess.run([CLUSTER, "stop", cls.cluster], capture_output=True)
            raise RuntimeError(f"the cluster did not start: {started.stderr}")
        cls.env = dict(os.environ, SLURM_CONF=os.path.join(cls.cluster, "slurm.conf"))

    @classmethod
    def tearDownClass(cls):
        stopped = subprocess.run([CLUSTER, "stop", cls.cluster], capture_output=True, text=True)
        status = subprocess.run([CLUSTER, "status", cls.cluster], capture_output=True, text=True)
        shutil.rmtree(cls.folder, ignore_errors=True)
        if stopped.returncode != 0 or "running (pid" in status.stdout:
            raise RuntimeError(f"daemons left running: {status.stdout}{stopped.stderr}")

    def test_array_gives_the_local_table(self):
        local = os.path.join(self.folder, "local")
        array = os.path.join(self.folder, "array")
        done = tool("experiment", "run", "--results", local, "--jobs", "4", *PLAN)
        self.assertEqual(done.returncode, 0, done.stderr)
        done = tool("experiment", "slurm", "--wait", "--results", array, *PLAN, env=self.env)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("8 array tasks of 1 run(s)", done.stderr)

        expected, got = table(local), table(array)
        self.assertEqual(len(got), 8)
        for mine, theirs in zip(expected, got):
            self.assertEqual({k: theirs[k] for k in SAME}, {k: mine[k] for k in SAME})
            self.assertEqual(theirs["check"], "feasible")
            if mine["program"] == "nearest":
                self.assertEqual({k: theirs[k] for k in DETERMINED},
                                 {k: mine[k] for k in DETERMINED})
        # collect merges the row files again into the same table.
        os.unlink(os.path.join(array, "results.csv"))
        done = tool("experiment", "collect", array)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(table(array), got)


def slurm_missing():
    needed = ["sbatch", "slurmctld", "slurmd", "munged", "mungekey"]
    return [name for name in needed if shutil.which(name) is None
            and not os.path.exists(os.path.join("/usr/sbin", name))]


if __name__ == "__main__":
    missing = slurm_missing()
    if missing:
        required = os.environ.get("VRPTW_REQUIRE_SLURM") == "1"
        print(f"Slurm test {'FAILED (required here)' if required else 'SKIPPED'}: "
              f"{', '.join(missing)} not installed (scripts/setup test installs slurm-wlm "
              "and munge)")
        sys.exit(1 if required else SKIP)
    unittest.main()
