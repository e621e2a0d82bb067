"""bench/quality/tables.py on a small hand-made results folder: the class totals
best and mean over the seeds, the distance gap where the vehicle count is the
best-known one, and the class vehicle count over CPU time."""
import csv
import importlib.util
import io
import os
import shutil
import tempfile
import unittest
from contextlib import redirect_stdout

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
spec = importlib.util.spec_from_file_location(
    "tables", os.path.join(ROOT, "bench", "quality", "tables.py"))
tables = importlib.util.module_from_spec(spec)
spec.loader.exec_module(tables)

FIELDS = ["instance", "program", "set", "seed", "routes", "distance", "check", "run"]

# R101 (best-known 19, 1650.80) and R102 (17, 1486.12), two seeds; each run's
# "best" lines: (routes, time).
RUNS = [
    ("R101", 1, 19, 1700.0, [(21, 0.5), (19, 4.0)]),
    ("R101", 2, 20, 1600.0, [(20, 0.2)]),
    ("R102", 1, 17, 1500.0, [(18, 2.0), (17, 20.0)]),
    ("R102", 2, 17, 1520.0, [(17, 0.8)]),
]


class QualityTables(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="quality-tables-")
        os.makedirs(os.path.join(self.dir, "rows"))
        for instance, seed, routes, distance, bests in RUNS:
            run = f"{instance}.ils.s{seed}"
            with open(os.path.join(self.dir, "rows", run + ".csv"), "w", newline="") as f:
                w = csv.DictWriter(f, FIELDS)
                w.writeheader()
                w.writerow({"instance": instance, "program": "ils", "set": "ils", "seed": seed,
                            "routes": routes, "distance": distance, "check": "feasible",
                            "run": run})
            os.makedirs(os.path.join(self.dir, "runs", run))
            with open(os.path.join(self.dir, "runs", run, "out.txt"), "w") as f:
                for r, t in bests:
                    f.write(f"best 1000.0 depots {r} time {t}\n")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def output(self):
        out = io.StringIO()
        with redirect_stdout(out):
            self.assertEqual(tables.main([self.dir]), 0)
        return out.getvalue()

    def test_totals_gaps_and_anytime(self):
        text = self.output()
        self.assertIn("4 runs, 4 checked feasible", text)
        # best: R101 seed 1 (19), R102 seed 1 (17, the shorter); mean: (36 + 37) / 2 vehicles,
        # (3200 + 3120) / 2 distance
        self.assertIn("| ils | ils | R1 | 2 | 4 | 36 | 36.50 | 36 | 3200.00 | 3160.00 | 3136.92 |",
                      text)
        # seed 1 hits both (3200 / 3136.92), seed 2 only R102 (1520 / 1486.12)
        self.assertIn("| ils | ils | R1 | 2 of 2 | 3200.00 | 3136.92 | 2.01 | 1.50 | 2.15 |", text)
        # at 1 s: seed 1 has 21 + no solution yet for R102 -> no figure; at 5 s:
        # seed 1 19 + 18, seed 2 20 + 17; at 30 s: 19 + 17 and 20 + 17
        self.assertIn("| ils | ils | R1 | - | 37.00 | 37.00 | 36.50 | 36.50 | 36 |", text)

    def test_classes_of_names(self):
        for name, cls in (("R101", "R1"), ("RC105", "RC1"), ("r1_2_3", "r1_2"),
                          ("rc1_2_10", "rc1_2"), ("C201", "C2")):
            self.assertEqual(tables.class_of(name), cls)


if __name__ == "__main__":
    unittest.main()
