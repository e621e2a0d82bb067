"""The committed results (bench/quality/results, docs/examples/side-by-side): every solution kept
there is checked again by check_solution against its instance, and its route
count and distance are the ones its row records."""
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
# The committed results folders: the quality tables' and the README's side-by-side example.
FOLDERS = [os.path.join(ROOT, "bench", "quality", "results", name)
           for name in sorted(os.listdir(os.path.join(ROOT, "bench", "quality", "results")))]
FOLDERS.append(os.path.join(ROOT, "docs", "examples", "side-by-side"))
BIN = os.environ.get("VRPTW_BIN", os.path.join(ROOT, "build", "bin"))


class QualityResults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="quality-results-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def instance(self, name):
        """The solvers' file of the instance and its service time."""
        path = os.path.join(ROOT, "data", "solomon-inst", name + ".txt")
        if not os.path.exists(path):
            path = os.path.join(self.tmp, name + ".txt")
            if not os.path.exists(path):
                subprocess.run([sys.executable, os.path.join(ROOT, "tools", "convert"),
                                os.path.join(ROOT, "data", "homberger", "200", name + ".txt"),
                                "-o", path], check=True, capture_output=True)
        with open(path[:-4] + ".st") as f:
            return path, f.read().strip()

    def test_every_kept_solution_checks(self):
        checked = 0
        for folder in FOLDERS:
            with open(os.path.join(folder, "results.csv"), newline="") as f:
                rows = list(csv.DictReader(f))
            for row in rows:
                with self.subTest(run=row["run"]):
                    path, service = self.instance(row["instance"])
                    solution = os.path.join(folder, "solutions", row["run"] + ".sol")
                    run = subprocess.run([os.path.join(BIN, "check_solution"), "-i", path, "-ST",
                                          service, "-f", solution], capture_output=True,
                                         text=True)
                    self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                    self.assertEqual(row["check"], "feasible")
                    self.assertIn(f"depots: {row['routes']}\n", run.stdout)
                    distance = float(re.search(r"distance: (\S+)", run.stdout).group(1))
                    self.assertAlmostEqual(distance, float(row["distance"]), places=4)
                    checked += 1
        self.assertGreater(checked, 0)


if __name__ == "__main__":
    unittest.main()
