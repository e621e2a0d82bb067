"""tools/experiment: local runs (rows, resume, failing runs, bad plans), the
summary against a best-known table, the Slurm job script and the plots."""
import csv
import json
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

from support import BIN, DATA, EXAMPLES, TOOLS, program, read, tool, write

from vrptwkit import rows, slurm
from vrptwkit.plan import Plan
from vrptwkit.summary import Summary

R101 = os.path.join(DATA, "solomon-inst", "R101.txt")  # with R101.st beside it
C101_RAW = os.path.join(DATA, "solomon", "C101.txt")  # converted by the runner


def table(results):
    with open(os.path.join(results, "results.csv"), encoding="utf-8", newline="") as source:
        return list(csv.DictReader(source))


class ExperimentRun(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.results = os.path.join(self.folder.name, "results")

    def tearDown(self):
        self.folder.cleanup()

    def run_plan(self, *args, bin_dir=BIN):
        return tool("experiment", "run", "--results", self.results, "--jobs", "4",
                    "--bin", bin_dir, *args)

    def test_rows_checked_and_resumed(self):
        plan = ["--programs", "nearest,ts", "--seeds", "1,2", "--options", "-t 0.2",
                R101, C101_RAW]
        done = self.run_plan(*plan)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertRegex(done.stderr, r"\[8/8\] elapsed \d:\d\d:\d\d, left ~\d:\d\d:\d\d")
        first = table(self.results)
        self.assertEqual([(r["instance"], r["program"], r["seed"]) for r in first],
                         [(i, p, s) for i in ("R101", "C101") for p in ("nearest", "ts")
                          for s in ("1", "2")])
        self.assertEqual(list(first[0]), rows.COLUMNS)
        for row in first:
            self.assertEqual((row["status"], row["check"], row["options"]),
                             ("0", "feasible", "-t 0.2"))
        # nearest's figures, recomputed by the checker from the output.
        nearest = program("nearest", "-i", R101, "-ST", "10", "-s", "1")
        self.assertIn(f"Final solution: {first[0]['cost']} Depots: {first[0]['routes']} ",
                      nearest.stdout)
        self.assertEqual(first[0]["distance"], "2347.858255")
        self.assertTrue(os.path.isfile(os.path.join(self.results, "instances", "C101.txt")))
        self.assertIn("| R101 | nearest | -t 0.2 | 2 | 2 | 0 | 23 |",
                      read(os.path.join(self.results, "summary.md")))

        # A rerun runs nothing; one lost row is run again, and only that one.
        again = self.run_plan(*plan)
        self.assertIn("8 of 8 runs already have a row", again.stderr)
        self.assertEqual(table(self.results), first)
        os.unlink(os.path.join(self.results, "rows", first[5]["run"] + ".csv"))
        again = self.run_plan(*plan)
        self.assertIn("7 of 8 runs already have a row", again.stderr)
        self.assertIn("[1/1]", again.stderr)
        resumed = table(self.results)
        self.assertEqual([r["run"] for r in resumed], [r["run"] for r in first])

    def fake_bin(self):
        """nearest and the checker as built, a ts that fails, an acs that crashes, no mmas."""
        fake = os.path.join(self.folder.name, "bin")
        os.makedirs(fake)
        for name in ("nearest", "check_solution"):
            os.symlink(os.path.join(BIN, name), os.path.join(fake, name))
        scripts = {"ts": "#!/bin/sh\necho 'Error: something broke' >&2\nexit 3\n",
                   "acs": "#!/bin/sh\nkill -SEGV $$\n"}
        for name, text in scripts.items():
            path = os.path.join(fake, name)
            write(path, text)
            os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
        return fake

    def test_failing_runs_keep_their_rows(self):
        done = self.run_plan("--programs", "nearest,ts,acs,mmas", "--seeds", "1",
                             "--options", "-t 0.2", R101, bin_dir=self.fake_bin())
        self.assertEqual(done.returncode, 1)
        found = {r["program"]: r for r in table(self.results)}
        self.assertEqual((found["nearest"]["status"], found["nearest"]["check"]),
                         ("0", "feasible"))
        self.assertEqual(found["ts"]["status"], "3")
        self.assertEqual(found["ts"]["note"], "exit status 3: Error: something broke")
        self.assertEqual(found["ts"]["check"], "no solution file")
        self.assertEqual(found["acs"]["status"], "signal SIGSEGV")
        self.assertEqual(found["mmas"]["status"], "not run")
        self.assertIn("No such file or directory", found["mmas"]["note"])
        self.assertIn("R101.ts.s1", done.stderr)

    def test_bad_plans_are_refused_before_any_run(self):
        plan_file = os.path.join(self.folder.name, "plan.json")
        write(plan_file, '{"programs": ["ts"], "seeds": [1], "instances": ["x.txt"],\n'
                         ' "opts": []}')
        cases = [
            (["--programs", "ts,lkh", "--seeds", "1", R101], "unknown program 'lkh'"),
            (["--programs", "acs", "--seeds", "1", "--options", "-pnt 3", R101],
             "acs has no option -pnt"),
            (["--programs", "ts", "--seeds", "1", "--options", "-s 4", R101],
             "-s is set by the runner"),
            (["--programs", "ts", "--seeds", "1", "--options=-t", R101],
             "every option needs a value"),
            (["--programs", "ts", "--seeds", "one", R101], "seeds: 'one'"),
            (["--programs", "ts", "--seeds", "1", "missing.txt"],
             "instance 'missing.txt': no such file"),
            (["--programs", "ts", "--seeds", "1", os.path.join(EXAMPLES, "multi-visit.txt")],
             "no service time"),
            (["--plan", plan_file], "unknown key 'opts'"),
        ]
        for args, message in cases:
            with self.subTest(message):
                done = self.run_plan(*args)
                self.assertEqual(done.returncode, 2)
                self.assertIn(message, done.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.results, "rows")))

    def test_plan_file_with_options_per_program(self):
        plan_file = os.path.join(self.folder.name, "plan.json")
        write(plan_file, json.dumps({
            "instances": [os.path.relpath(R101, self.folder.name)], "programs": ["nearest", "ts"],
            "seeds": ["1-2"], "options": {"nearest": ["-t 1"], "ts": ["-t 0.1 -pnt 3"]}}))
        done = self.run_plan("--plan", plan_file)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual([(r["program"], r["seed"], r["options"]) for r in table(self.results)],
                         [("nearest", "1", "-t 1"), ("nearest", "2", "-t 1"),
                          ("ts", "1", "-t 0.1 -pnt 3"), ("ts", "2", "-t 0.1 -pnt 3")])


    def test_named_option_sets_and_work_counts(self):
        done = self.run_plan("--programs", "ts,acs", "--seeds", "1", "--options",
                             "quick=-t 0.1", "--options", "slow=-t 0.2", R101)
        self.assertEqual(done.returncode, 0, done.stderr)
        found = table(self.results)
        self.assertEqual([(r["program"], r["set"], r["options"]) for r in found],
                         [("ts", "quick", "-t 0.1"), ("ts", "slow", "-t 0.2"),
                          ("acs", "quick", "-t 0.1"), ("acs", "slow", "-t 0.2")])
        for row in found:
            # "-v 1" gives the counts of every program; the CPU seconds are the run's.
            for column in ("iterations", "constructions", "steps", "evaluations"):
                self.assertRegex(row[column], r"^\d+$", (row["program"], column))
            self.assertGreater(float(row["cpu_time"]), 0.05)
        self.assertGreater(int(found[2]["iterations"]), 0)  # acs's colony iterations
        self.assertGreater(int(found[0]["steps"]), 0)       # ts's tabu steps
        summary = read(os.path.join(self.results, "summary.md"))
        self.assertIn("| R101 | ts | quick | 1 | 1 | 0 |", summary)
        self.assertIn("| R101 | acs | slow | 1 | 1 | 0 |", summary)
        done = self.run_plan("--programs", "ts", "--seeds", "1", "--options", "a=-t 0.1",
                             "--options", "a=-t 0.2", R101)
        self.assertEqual(done.returncode, 2)
        self.assertIn("two option sets are named 'a': '-t 0.1' and '-t 0.2'", done.stderr)

    def test_collect_is_done_when_every_run_has_a_row(self):
        done = self.run_plan("--programs", "nearest,ts", "--seeds", "1", "--options", "-t 0.1",
                             R101, bin_dir=self.fake_bin())
        self.assertEqual(done.returncode, 1)  # ts failed
        done = tool("experiment", "collect", self.results)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("R101.ts.s1", done.stderr)  # the failed run is still named
        os.unlink(os.path.join(self.results, "rows", table(self.results)[0]["run"] + ".csv"))
        done = tool("experiment", "collect", self.results)
        self.assertEqual(done.returncode, 1)
        self.assertIn("1 runs have no row yet", done.stderr)


class ExperimentTaskStopped(unittest.TestCase):
    """A Slurm time limit sends SIGTERM: the task still writes the run's row."""

    def test_sigterm_leaves_the_row(self):
        with tempfile.TemporaryDirectory() as results:
            plan = Plan.build(results, [R101], ["ts"], [1], ["-t 60"])
            plan.save(os.path.join(results, "plan.json"))
            out = os.path.join(results, "runs", plan.runs[0].key, "out.txt")
            task = subprocess.Popen([sys.executable, os.path.join(TOOLS, "experiment"), "task",
                                     results, "0", "--bin", BIN], stderr=subprocess.PIPE,
                                    text=True)
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline and "begin try" not in (
                    read(out) if os.path.exists(out) else ""):
                time.sleep(0.05)
            task.send_signal(signal.SIGTERM)
            _, errors = task.communicate(timeout=60)
            self.assertEqual(task.returncode, 143, errors)
            row = rows.read_row(results, plan.runs[0].key)
            self.assertIsNotNone(row)
            self.assertIn("stopped by SIGTERM", row["note"])
            self.assertEqual((row["status"], row["stopped"], row["check"]),
                             ("143", "SIGTERM", "feasible"))
            # The stopped run counts with its checked solution, and the collection is done.
            done = tool("experiment", "collect", results)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("1 runs were stopped by a signal", done.stderr)
            done = tool("experiment", "summary", results)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertRegex(done.stdout, r"\| R101 \| ts \| -t 60 \| 1 \| 1 \| 1 \| \d+ \|")


def result_row(instance, program, seed, routes, distance, status="0", check="feasible"):
    return {"instance": instance, "program": program, "seed": str(seed), "options": "",
            "status": status, "routes": str(routes), "distance": str(distance),
            "check": check}


class ExperimentSummary(unittest.TestCase):
    KNOWN = {"r101": (19, 1650.80), "r102": (17, 1486.12)}

    def test_gaps_and_class_totals(self):
        results = [result_row("R101", "ts", 1, 20, 1700.0), result_row("R101", "ts", 2, 19, 1800.0),
                   result_row("R101", "ts", 3, 18, 0, status="signal SIGTERM", check="no solution"),
                   result_row("R102", "ts", 1, 18, 1500.0)]
        summary = Summary(results, self.KNOWN)
        r101 = summary.lines[0]
        self.assertEqual((r101["runs"], r101["feasible"], r101["best_routes"]), (3, 2, 19))
        self.assertEqual(r101["best_distance"], 1800.0)  # fewer routes first
        self.assertAlmostEqual(r101["mean_routes"], 19.5)
        self.assertAlmostEqual(r101["sd_distance"], 70.710678, places=5)
        self.assertEqual(r101["gap_vehicles"], 0)
        self.assertAlmostEqual(r101["gap_distance"], 100 * (1800 - 1650.8) / 1650.8)
        self.assertEqual(summary.classes, [{
            "class": "R1", "program": "ts", "set": "defaults", "instances": 2, "cnv": 37,
            "ctd": 3300.0, "bk_instances": 2, "bk_cnv": 36, "bk_ctd": 1650.80 + 1486.12,
            "caveat": ""}])
        self.assertIn("| R101 | ts | defaults | 3 | 2 | 0 | 19 | 19.50 | 0.71 | 1800.00 |",
                      summary.markdown())
        self.assertIn("| R1 | ts | defaults | 2 | 37 | 3300.00 | 2 | 36 | 3136.92 |  |",
                      summary.markdown())
        self.assertTrue(summary.csv().startswith("instance,program,set,runs,feasible,stopped,"
                                                 "best_routes,"))
        self.assertEqual(summary.classes_csv().splitlines()[1],
                         "R1,ts,defaults,2,37,3300.000000,2,36,3136.920000,")

    def test_stopped_runs_count_and_caveats(self):
        stopped = result_row("C101", "ts", 1, 10, 900.0, status="143")
        stopped["stopped"] = "SIGTERM"
        failed = result_row("C101", "ts", 2, 9, 800.0, status="143", check="no solution")
        failed["stopped"] = "SIGTERM"
        limits = {"C101": (600, 1236.0), "R101": (600, 230.0)}
        summary = Summary([stopped, failed, result_row("R101", "ts", 1, 20, 1700.0)],
                          {"c101": (10, 828.94)}, limits)
        c101 = summary.lines[0]
        self.assertEqual((c101["runs"], c101["feasible"], c101["stopped"], c101["best_routes"]),
                         (2, 1, 1, 10))
        self.assertEqual(c101["caveat"], "route limit 600 < horizon 1236")
        self.assertEqual(summary.lines[1]["caveat"], "")
        self.assertEqual([(t["class"], t["caveat"]) for t in summary.classes],
                         [("C1", "not comparable with best-known (route limit 600 < horizon "
                                 "1236)"), ("R1", "")])
        self.assertIn("| C101 | ts | defaults | 2 | 1 | 1 | 10 |", summary.markdown())
        # -maxduration lifts the limit: no caveat.
        lifted = dict(stopped, options="-maxduration 1300")
        self.assertEqual(Summary([lifted], {}, limits).lines[0]["caveat"], "")

    def test_missing_or_malformed_best_known_table(self):
        with tempfile.TemporaryDirectory() as folder:
            rows.write_atomically(os.path.join(folder, "results.csv"),
                                  rows.csv_text([result_row("R101", "ts", 1, 20, 1700.0)]))
            done = tool("experiment", "summary", folder, "--best-known", "nope.tsv")
            self.assertEqual(done.returncode, 2)
            self.assertIn("best-known table 'nope.tsv'", done.stderr)
            bad = os.path.join(folder, "bad.tsv")
            write(bad, "name\tvehicles\nR101\t19\n")
            done = tool("experiment", "summary", folder, "--best-known", bad)
            self.assertIn("expected the columns instance, vehicles, distance", done.stderr)
            done = tool("experiment", "summary", folder)  # the tables under data/
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("| R101 | ts | defaults | 1 | 1 | 0 | 20 | 20.00 | 0.00 | 1700.00 "
                          "| 1700.00 | 0.00 |  | 19 | 1650.80 | 1 | 2.98 |  |", done.stdout)


class ExperimentSlurmScript(unittest.TestCase):
    def test_one_task_per_run_or_per_chunk(self):
        self.assertEqual(slurm.chunks(8, 0), (1, 8))
        self.assertEqual(slurm.chunks(2500, 0), (3, 834))
        self.assertEqual(slurm.chunks(10, 4), (4, 3))
        script = slurm.job_script("/r es", slurm.Script("python3", "/c o", "/c o/bin"), 4, 3,
                                  time_limit="00:05:00")
        self.assertIn("#SBATCH --array=0-2\n", script)
        self.assertIn("#SBATCH --time=00:05:00\n", script)
        self.assertIn("\nexec python3 '/c o/tools/experiment' task --chunk 4 --bin '/c o/bin' "
                      "'/r es' \"$SLURM_ARRAY_TASK_ID\"\n", script)

    def test_interpreter_and_checkout_are_options(self):
        done = tool("experiment", "slurm", "--help")
        self.assertIn("--python COMMAND", done.stdout)
        self.assertIn("(default: python3, found on the node's PATH)", done.stdout)
        self.assertIn("--checkout DIR", done.stdout)
        script = slurm.job_script("/r", slurm.Script("/opt/py/bin/python3", "/shared/vrptw",
                                                     "/shared/vrptw/build/bin"), 1, 2)
        self.assertIn("\nexec /opt/py/bin/python3 /shared/vrptw/tools/experiment task --chunk 1 "
                      "--bin /shared/vrptw/build/bin /r \"$SLURM_ARRAY_TASK_ID\"\n", script)
        self.assertNotIn(sys.executable, script)

    def test_unsafe_sbatch_values_are_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            done = tool("experiment", "slurm", "--results", folder, "--programs", "ts",
                        "--seeds", "1", "--time", "1:00\n#SBATCH --uid=0", R101)
            self.assertEqual(done.returncode, 2)
            self.assertIn("is not a plain sbatch value", done.stderr)


@unittest.skipUnless(shutil.which("python3") or os.path.exists("/usr/bin/python3"), "no python3")
class ExperimentPlots(unittest.TestCase):
    def test_results_folder_plots(self):
        with tempfile.TemporaryDirectory() as folder:
            results = os.path.join(folder, "results")
            done = tool("experiment", "run", "--results", results, "--bin", BIN, "--plots",
                        "--programs", "ts", "--seeds", "1", "--options", "-t 0.2 -ST 10",
                        R101, os.path.join(EXAMPLES, "multi-visit.txt"))
            self.assertEqual(done.returncode, 0, done.stderr)
            made = sorted(os.listdir(os.path.join(results, "plots")))
            self.assertEqual(made, ["R101-convergence.png", "R101-routes.png",
                                    "multi-visit-convergence.png", "multi-visit-days.png"])
            for name in made:
                with open(os.path.join(results, "plots", name), "rb") as picture:
                    self.assertEqual(picture.read(8), b"\x89PNG\r\n\x1a\n")

            single = os.path.join(folder, "one.svg")
            run = os.path.join(results, "runs", table(results)[0]["run"])
            done = tool("experiment", "plot", "--convergence", os.path.join(run, "out.txt"),
                        "-o", single)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("<svg", read(single))


if __name__ == "__main__":
    unittest.main()
