"""The tiny tuning with every run a job of a single-node Slurm cluster
(scripts/slurm-cluster, started and stopped here).

    python3 test_tune_slurm.py BIN_DIR

Exits 77 (CTest: skipped) where Slurm or munge is not installed, unless
VRPTW_REQUIRE_SLURM=1 asks for the test (as CI does)."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import test_tune

CLUSTER = os.path.join(test_tune.ROOT, "scripts", "slurm-cluster")


class SlurmTuning(unittest.TestCase):
    def test_tiny_tuning_through_slurm(self):
        with tempfile.TemporaryDirectory(prefix="tune-slurm-") as folder:
            cluster = os.path.join(folder, "cluster")
            started = subprocess.run([CLUSTER, "start", cluster], capture_output=True, text=True)
            try:
                self.assertEqual(started.returncode, 0, started.stderr)
                os.environ["SLURM_CONF"] = os.path.join(cluster, "slurm.conf")
                exec_dir = os.path.join(folder, "tuning")
                done = test_tune.tiny_tuning("acs", exec_dir, parallel=8, slurm=True)
                test_tune.check_elites(self, "acs", done, exec_dir)
                # The runs were jobs: their files are in the execution directory.
                self.assertTrue(any(name.endswith(".status") for name in os.listdir(exec_dir)))
            finally:
                subprocess.run([CLUSTER, "stop", cluster], capture_output=True)


def slurm_missing():
    needed = ["sbatch", "squeue", "sinfo", "slurmctld", "slurmd", "munged", "mungekey"]
    return [name for name in needed if shutil.which(name) is None
            and not os.path.exists(os.path.join("/usr/sbin", name))]


if __name__ == "__main__":
    test_tune.set_bin(sys.argv.pop(1))
    missing = slurm_missing()
    if missing:
        required = os.environ.get("VRPTW_REQUIRE_SLURM") == "1"
        print(f"Slurm tuning test {'FAILED (required here)' if required else 'SKIPPED'}: "
              f"{', '.join(missing)} not installed (scripts/setup test installs slurm-wlm and munge)")
        sys.exit(1 if required else 77)
    unittest.main()
