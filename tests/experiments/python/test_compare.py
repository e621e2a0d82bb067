"""tools/experiment compare: pairing by instance and seed, the per-instance and
per-class figures, wins, the paired tests against SciPy, and the command on a
real results folder (tables and pictures); the plots' styles and label layout."""
import os
import subprocess
import sys
import tempfile
import unittest

from support import BIN, DATA, read, tool

R101 = os.path.join(DATA, "solomon-inst", "R101.txt")
C101 = os.path.join(DATA, "solomon-inst", "C101.txt")


def row(instance, program, name, seed, routes, distance, cost=None, status="0",
        check="feasible", stopped=""):
    return {"instance": instance, "program": program, "set": name, "seed": str(seed),
            "options": "", "status": status, "stopped": stopped, "routes": str(routes),
            "distance": str(distance), "cost": str(cost if cost is not None else distance + 1000),
            "check": check, "cpu_time": "1.0", "evaluations": "100", "run": f"{instance}.{seed}"}


class Pairing(unittest.TestCase):
    def test_figures_wins_and_the_runs_left_out(self):
        from vrptwkit.compare import Comparison
        rows = [row("R101", "acs", "a", 1, 20, 1700.0), row("R101", "acs", "a", 2, 19, 1800.0),
                row("R101", "acs", "b", 1, 19, 1750.0), row("R101", "acs", "b", 2, 19, 1760.0),
                # seed 3 of a alone, and an infeasible run of b: both left out
                row("R101", "acs", "a", 3, 18, 1600.0),
                row("R102", "acs", "a", 1, 17, 1500.0),
                row("R102", "acs", "b", 1, 17, 1400.0, check="rejected: window"),
                # stopped by a time limit with a feasible solution: counts
                row("C101", "acs", "a", 1, 10, 900.0),
                row("C101", "acs", "b", 1, 10, 900.0, status="143", stopped="SIGTERM")]
        comparison = Comparison(rows)
        self.assertEqual(comparison.configs, ["acs a", "acs b"])
        self.assertEqual(comparison.labels, {"acs a": "a", "acs b": "b"})
        self.assertEqual(comparison.instances, ["R101", "C101"])
        self.assertEqual(comparison.left_out, 3)
        a = comparison.by_key[("R101", "acs a")]
        self.assertEqual((a["runs"], a["routes_mean"], a["routes_best"]), (2, 19.5, 19))
        self.assertEqual(a["distance_best"], 1800.0)  # the best run: fewer routes first
        self.assertAlmostEqual(a["distance_sd"], 70.710678, places=5)
        self.assertEqual(comparison.by_key[("C101", "acs b")]["stopped"], 1)
        self.assertIn("| C101 | b | 1 (1 stopped) | 10.00 ± 0.00 (10) |", comparison.markdown())
        self.assertEqual(comparison.winners, {"R101": "acs b", "C101": None})
        everything = [t for t in comparison.classes if t["class"] == "all"]
        self.assertEqual([(t["label"], t["wins"], t["ties"]) for t in everything],
                         [("a", 0, 1), ("b", 1, 1)])
        self.assertIn("| R101 | a | 2 | 19.50 ± 0.71 (19) | 1750.00 ± 70.71 (1800.00) |",
                      comparison.markdown())

    def test_fewer_than_two_configurations_are_refused(self):
        from vrptwkit.compare import CompareError, Comparison
        with self.assertRaisesRegex(CompareError, "needs two or more configurations"):
            Comparison([row("R101", "ts", "", 1, 20, 1700.0)])
        with self.assertRaisesRegex(CompareError, "--config 'c' names 0 configurations"):
            Comparison([row("R101", "ts", "a", 1, 20, 1700.0),
                        row("R101", "ts", "b", 1, 20, 1700.0)], wanted=["a", "c"])


class Tests(unittest.TestCase):
    """The tests on per-instance means, against SciPy called directly."""
    DISTANCES = {"a": [1700, 1510, 1320, 1910, 1250, 1630, 1480, 1390],
                 "b": [1650, 1500, 1300, 1880, 1240, 1600, 1485, 1350],
                 "c": [1720, 1530, 1330, 1900, 1270, 1640, 1500, 1400]}

    def rows(self, names):
        return [row(f"R1{k:02d}", "ts", name, seed, 19,
                    self.DISTANCES[name][k] + (seed - 1.5))
                for name in names for k in range(8) for seed in (1, 2)]

    def test_two_configurations_wilcoxon(self):
        from scipy import stats
        from vrptwkit.compare import Comparison
        comparison = Comparison(self.rows("ab"))
        routes, distance = comparison.tests
        self.assertEqual(routes["note"], "no differences to test")
        expected = stats.wilcoxon(self.DISTANCES["a"], self.DISTANCES["b"])
        self.assertEqual(distance["test"], "Wilcoxon")
        self.assertEqual(distance["n"], 8)
        self.assertAlmostEqual(distance["statistic"], expected.statistic)
        self.assertAlmostEqual(distance["p"], expected.pvalue)
        self.assertEqual(distance["better"], "ts b")
        self.assertIn("- distance: Wilcoxon signed-rank, two-sided, over 8 instances: "
                      f"W = {expected.statistic:g}, 8 non-zero differences, p = ",
                      comparison.markdown())

    def test_three_configurations_friedman_and_holm(self):
        from scipy import stats
        from vrptwkit.compare import Comparison
        comparison = Comparison(self.rows("abc"))
        distance = comparison.tests[1]
        expected = stats.friedmanchisquare(*(self.DISTANCES[n] for n in "abc"))
        self.assertEqual(distance["test"], "Friedman")
        self.assertAlmostEqual(distance["statistic"], expected.statistic)
        self.assertAlmostEqual(distance["p"], expected.pvalue)
        self.assertEqual(distance["mean_ranks"], {"ts a": 2.0, "ts b": 1.125, "ts c": 2.875})
        pairs = {(p["a"], p["b"]): p for p in distance["pairs"]}
        raw = sorted((stats.wilcoxon(self.DISTANCES[x], self.DISTANCES[y]).pvalue, (x, y))
                     for x, y in (("a", "b"), ("a", "c"), ("b", "c")))
        running = 0.0
        for k, (p, (x, y)) in enumerate(raw):
            running = max(running, min(1.0, (3 - k) * p))
            self.assertAlmostEqual(pairs[(f"ts {x}", f"ts {y}")]["p_holm"], running)
        text = comparison.markdown()
        self.assertIn("Friedman over 8 instances: chi² = ", text)
        self.assertIn("mean ranks (1 = best): a 2.00, b 1.12, c 2.88", text)
        lines = comparison.tests_csv().splitlines()
        self.assertEqual(lines[0], "figure,test,a,b,n,statistic,p,p_holm,better,note")
        self.assertEqual(len(lines), 1 + 2 * 4)  # per figure: Friedman and three pairs


class CompareCommand(unittest.TestCase):
    def test_tables_and_pictures_of_a_real_results_folder(self):
        with tempfile.TemporaryDirectory() as folder:
            results = os.path.join(folder, "results")
            done = tool("experiment", "run", "--results", results, "--bin", BIN, "--jobs", "2",
                        "--programs", "ts", "--seeds", "1,2", "--options", "short=-t 0.05",
                        "--options", "longer=-t 0.2 -pnt 3", R101, C101)
            self.assertEqual(done.returncode, 0, done.stderr)
            done = tool("experiment", "compare", results, "--plots", "--format", "png,pdf,svg")
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("2 configurations (`short`, `longer`) on 2 instances", done.stdout)
            self.assertIn("| C1 | short | 1 |", done.stdout)
            self.assertIn("route limit 600 < horizon 1236", done.stdout)
            out = os.path.join(results, "compare")
            self.assertEqual(read(os.path.join(out, "compare.md")), done.stdout)
            self.assertTrue(read(os.path.join(out, "compare.csv")).startswith(
                "instance,config,label,runs,stopped,routes_mean,"))
            for name in ("profile", "anytime"):
                with open(os.path.join(out, f"{name}.png"), "rb") as picture:
                    self.assertEqual(picture.read(8), b"\x89PNG\r\n\x1a\n")
                with open(os.path.join(out, f"{name}.pdf"), "rb") as picture:
                    self.assertEqual(picture.read(5), b"%PDF-")
                self.assertIn("<svg", read(os.path.join(out, f"{name}.svg")))
            summary = read(os.path.join(results, "summary.md"))
            self.assertIn("| R101 | ts | short | 2 | 2 | 0 |", summary)
            self.assertIn("| R101 | ts | longer | 2 | 2 | 0 |", summary)
            done = tool("experiment", "compare", results, "--config", "short")
            self.assertEqual(done.returncode, 2)
            self.assertIn("needs two or more configurations", done.stderr)


class PlotLayout(unittest.TestCase):
    def test_series_and_routes_look_different(self):
        from vrptwkit import plots
        styles = [plots.series_style(k, 60) for k in range(60)]
        self.assertEqual(len({(str(s["color"]), str(s["linestyle"]), s["marker"])
                              for s in styles}), 60)
        self.assertEqual(len({(s["linestyle"], s["marker"]) for s in styles[:30]}), 30)
        colours = [tuple(round(c, 3) for c in plots.palette(60, k)[:3]) for k in range(60)]
        self.assertEqual(len(set(colours)), 60)

    def test_day_plan_labels_do_not_overlap(self):
        from vrptwkit import plots
        visits = [{"customer": 100 + k, "start": 10.0 * k} for k in range(40)]
        per_minute = 0.5
        placed = plots.place_labels(visits, per_minute)
        self.assertGreater(len(placed), 10)
        for level in range(len(plots.LABEL_LEVELS)):
            spans = sorted((v["start"] - w / 2, v["start"] + w / 2)
                           for v, lv in placed if lv == level
                           for w in [0.65 * plots.LABEL_POINTS * 3 / per_minute])
            for (_, right), (left, _) in zip(spans, spans[1:]):
                self.assertGreater(left, right)


def reexec_with_scipy():
    """CTest may run this under a Python without Debian's SciPy (pyenv): run again
    under the system's, as the tool itself does."""
    try:
        import scipy  # noqa: F401
        import matplotlib  # noqa: F401
    except ImportError:
        system = "/usr/bin/python3"
        if os.path.realpath(sys.executable) != os.path.realpath(system) and \
                subprocess.run([system, "-c", "import scipy, matplotlib"]).returncode == 0:
            os.execv(system, [system] + sys.argv)
        print("compare test FAILED: SciPy and matplotlib are needed "
              "(apt-get install python3-scipy python3-matplotlib)")
        sys.exit(1)


if __name__ == "__main__":
    reexec_with_scipy()
    unittest.main()
