"""tools/experiment run as a process: stop signals, SIGKILL, the results folder's
lock, instance identity by content, resume after a change, file names in write
errors, provenance and --version. Real runners, real solvers."""
import csv
import json
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from support import BIN, DATA, TOOLS, program, read, tool, write

from vrptwkit import rows

R101 = os.path.join(DATA, "solomon-inst", "R101.txt")  # with R101.st beside it
LONG = "-t 60"  # longer than any test waits: a run that ends early was stopped


def table(results):
    with open(os.path.join(results, "results.csv"), encoding="utf-8", newline="") as source:
        return list(csv.DictReader(source))


def processes_under(folder):
    """The pids of the processes whose command line names FOLDER (the solvers of a
    runner on that results folder, and the checker)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as source:
                words = source.read().split(b"\0")
            with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as source:
                state = source.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            continue
        if state != "Z" and any(folder.encode() in w for w in words[1:]) and \
                b"experiment" not in b" ".join(words[:2]):
            found.append(int(entry))
    return found


def wait_for(condition, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False


class Runner(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.results = os.path.join(self.folder.name, "results")

    def tearDown(self):
        for pid in processes_under(self.results):
            os.kill(pid, signal.SIGKILL)
        self.folder.cleanup()

    def start(self, seeds="1-6", jobs="2", options=LONG):
        # A process group of its own, as a shell gives a foreground job.
        runner = subprocess.Popen(
            [sys.executable, os.path.join(TOOLS, "experiment"), "run", "--results",
             self.results, "--bin", BIN, "--jobs", jobs, "--programs", "ts", "--seeds", seeds,
             "--options", options, R101],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
        self.addCleanup(lambda: runner.poll() is None and runner.kill())
        return runner

    def started_runs(self):
        folder = os.path.join(self.results, "runs")
        if not os.path.isdir(folder):
            return 0
        return sum(1 for key in os.listdir(folder)
                   if "begin try" in (read(os.path.join(folder, key, "out.txt"))
                                      if os.path.exists(os.path.join(folder, key, "out.txt"))
                                      else ""))

    def test_stop_signals_cancel_the_queue_and_the_running_solvers(self):
        # To the runner (kill, timeout, a service manager), or to its whole process
        # group, as a terminal's Ctrl-C does.
        for signum, group in ((signal.SIGINT, False), (signal.SIGTERM, False),
                              (signal.SIGINT, True)):
            with self.subTest(signal.Signals(signum).name, group=group):
                shutil.rmtree(self.results, ignore_errors=True)
                runner = self.start()
                self.assertTrue(wait_for(lambda: self.started_runs() == 2), "no solver ran")
                solvers = processes_under(self.results)
                self.assertEqual(len(solvers), 2, solvers)
                if group:
                    os.killpg(runner.pid, signum)
                else:
                    runner.send_signal(signum)
                # The runs take a minute each: an exit well before proves the stop.
                _, errors = runner.communicate(timeout=20)
                self.assertEqual(runner.returncode, 128 + signum, errors)
                self.assertIn(f"stopped by {signal.Signals(signum).name}: 4 queued runs "
                              "cancelled", errors)
                self.assertEqual(processes_under(self.results), [])
                # No row for the cut runs, none for the queued ones: a rerun makes them.
                self.assertEqual(os.listdir(os.path.join(self.results, "rows"))
                                 if os.path.isdir(os.path.join(self.results, "rows")) else [],
                                 [])
                self.assertEqual(table(self.results), [])

    def test_sigkill_of_the_runner_leaves_no_solver_and_frees_the_folder(self):
        runner = self.start()
        self.assertTrue(wait_for(lambda: self.started_runs() == 2), "no solver ran")
        self.assertEqual(len(processes_under(self.results)), 2)
        runner.kill()
        runner.communicate(timeout=20)
        self.assertTrue(wait_for(lambda: processes_under(self.results) == [], 20),
                        f"left running: {processes_under(self.results)}")
        done = tool("experiment", "run", "--results", self.results, "--bin", BIN, "--programs",
                    "ts", "--seeds", "1", "--options", "-t 0.1", R101)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_a_second_runner_is_refused_with_the_holder(self):
        runner = self.start(seeds="1", jobs="1")
        self.assertTrue(wait_for(lambda: self.started_runs() == 1), "no solver ran")
        out = os.path.join(self.results, "runs", os.listdir(
            os.path.join(self.results, "runs"))[0], "out.txt")
        before = read(out)
        for command in ("run", "slurm"):
            with self.subTest(command):
                done = tool("experiment", command, "--results", self.results, "--bin", BIN,
                            "--programs", "ts", "--seeds", "1", "--options", LONG, R101)
                self.assertEqual(done.returncode, 2)
                self.assertIn(f"is in use by pid {runner.pid} on ", done.stderr)
                self.assertIn("(tools/experiment run, since ", done.stderr)
        # A Slurm array task is refused too, and the first runner's files are untouched.
        done = tool("experiment", "task", self.results, "0", "--bin", BIN)
        self.assertEqual(done.returncode, 2)
        self.assertIn(f"is in use by pid {runner.pid} on ", done.stderr)
        self.assertTrue(read(out).startswith(before))
        runner.send_signal(signal.SIGTERM)
        runner.communicate(timeout=20)
        self.assertEqual(runner.returncode, 143)


    def test_a_running_array_task_holds_off_a_local_runner(self):
        from vrptwkit.plan import Plan
        os.makedirs(self.results)
        plan = Plan.build(self.results, [R101], ["ts"], [1], [LONG])
        plan.save(os.path.join(self.results, "plan.json"))
        task = subprocess.Popen([sys.executable, os.path.join(TOOLS, "experiment"), "task",
                                 self.results, "0", "--bin", BIN], stderr=subprocess.PIPE,
                                text=True)
        self.addCleanup(lambda: task.poll() is None and task.kill())
        self.assertTrue(wait_for(lambda: self.started_runs() == 1), "no solver ran")
        done = tool("experiment", "run", "--results", self.results, "--bin", BIN,
                    "--programs", "ts", "--seeds", "1", "--options", LONG, R101)
        self.assertEqual(done.returncode, 2)
        self.assertIn("is in use by Slurm array tasks", done.stderr)
        task.send_signal(signal.SIGTERM)
        task.communicate(timeout=30)
        self.assertEqual(task.returncode, 143)


class InstanceIdentity(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.base = self.folder.name
        self.results = os.path.join(self.base, "results")

    def tearDown(self):
        self.folder.cleanup()

    def copy(self, source, target):
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(source, target)
        stem = os.path.splitext(source)[0]
        if os.path.exists(stem + ".st"):
            shutil.copy(stem + ".st", os.path.splitext(target)[0] + ".st")
        return target

    def run_plan(self, *instances):
        return tool("experiment", "run", "--results", self.results, "--bin", BIN, "--programs",
                    "nearest", "--seeds", "1", *instances)

    def test_one_name_for_two_files_is_refused(self):
        a = self.copy(R101, os.path.join(self.base, "a", "X.txt"))
        b = self.copy(os.path.join(DATA, "solomon-inst", "R102.txt"),
                      os.path.join(self.base, "b", "X.txt"))
        same = self.copy(R101, os.path.join(self.base, "c", "X.txt"))
        cases = [([a, b], "different content"), ([a, same], "the same content"),
                 ([os.path.join(DATA, "vrplib", "R101.vrp"),
                   os.path.join(DATA, "solomon", "R101.txt")], "the same content")]
        for files, what in cases:
            with self.subTest(files=files):
                done = self.run_plan(*files)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn(f"two instance files are named '{os.path.basename(files[0])[:-4]}'"
                              f": {files[0]} and {files[1]} ({what})", done.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.results, "rows")))
        # One file given twice is one instance.
        done = self.run_plan(a, a)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(len(table(self.results)), 1)

    def test_resume_runs_again_what_was_made_on_other_content(self):
        instance = self.copy(R101, os.path.join(self.base, "R101.txt"))
        self.assertEqual(self.run_plan(instance).returncode, 0)
        first = table(self.results)[0]
        again = self.run_plan(instance)
        self.assertIn("1 of 1 runs already have a row", again.stderr)
        # Customer 1's demand 10 -> 11: the same name, another instance.
        text = read(instance).replace("\n1 10 0 1 ", "\n1 11 0 1 ", 1)
        self.assertNotEqual(text, read(instance))
        write(instance, text)
        changed = self.run_plan(instance)
        self.assertEqual(changed.returncode, 0, changed.stderr)
        self.assertNotIn("already have a row", changed.stderr)
        self.assertIn("1 runs have a row made on other instance content", changed.stderr)
        second = table(self.results)[0]
        self.assertEqual(second["run"], first["run"])
        self.assertNotEqual(second["instance_hash"], first["instance_hash"])
        self.assertEqual(len(second["instance_hash"]), 16)
        # So does another service time beside it.
        write(os.path.join(self.base, "R101.st"), "11\n")
        changed = self.run_plan(instance)
        self.assertIn("1 runs have a row made on other instance content", changed.stderr)
        self.assertNotEqual(table(self.results)[0]["instance_hash"], second["instance_hash"])


    def test_a_limit_file_beside_the_instance_is_passed_on(self):
        """NAME.duration (what tools/convert writes for an input's route-duration
        limit) becomes -maxduration; it is part of the instance's identity."""
        instance = self.copy(os.path.join(DATA, "solomon-inst", "C101.txt"),
                             os.path.join(self.base, "C101.txt"))
        limit = os.path.join(self.base, "C101.duration")
        write(limit, "1300\n")
        fake = os.path.join(self.base, "bin")
        os.makedirs(fake)
        os.symlink(os.path.join(BIN, "check_solution"), os.path.join(fake, "check_solution"))
        calls = os.path.join(self.base, "calls.txt")
        write(os.path.join(fake, "nearest"), f"#!/bin/sh\necho \"$@\" >> {calls}\n"
                                             f"exec {os.path.join(BIN, 'nearest')} \"$@\"\n")
        os.chmod(os.path.join(fake, "nearest"), 0o755)

        def run_plan():
            return tool("experiment", "run", "--results", self.results, "--bin", fake,
                        "--programs", "nearest", "--seeds", "1", instance)

        done = run_plan()
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn(" -maxduration 1300", read(calls))
        self.assertIn("| C101 | nearest | defaults | 1 | 1 | 0 |", done.stdout)
        self.assertNotIn("route limit", done.stdout)  # 1300 is above the horizon 1236
        first = table(self.results)[0]["instance_hash"]
        write(limit, "1000\n")
        done = run_plan()
        self.assertNotIn("already have a row", done.stderr)
        self.assertIn(" -maxduration 1000", read(calls).splitlines()[-1])
        self.assertNotEqual(table(self.results)[0]["instance_hash"], first)
        self.assertIn("route limit 1000 < horizon 1236", done.stdout)


class SolomonScript(unittest.TestCase):
    def test_parallel_runs_kept_where_asked(self):
        script = os.path.join(os.path.dirname(TOOLS), "bench", "solomon.sh")
        with tempfile.TemporaryDirectory() as folder:
            results = os.path.join(folder, "kept")
            done = subprocess.run(["bash", script, "--jobs", "2", "--results", results, "--bin",
                                   BIN, "nearest", "1", "1", R101,
                                   os.path.join(DATA, "solomon", "RC101.txt")],
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(done.stdout.splitlines()[1:],
                             [f"R101\t23\t3533.944483\t{r['best_time']}\tfeasible"
                              if r["instance"] == "R101" else
                              f"RC101\t{r['routes']}\t{r['cost']}\t{r['best_time']}\tfeasible"
                              for r in table(results)])
            self.assertIn("2 runs in ", read(os.path.join(results, "experiment.log")))
            self.assertIn(", 2 at a time", read(os.path.join(results, "experiment.log")))
            self.assertTrue(os.path.isfile(os.path.join(results, "summary.md")))


class WriteErrorsAndProvenance(unittest.TestCase):
    def test_a_failed_write_names_the_file(self):
        """A full disk once gave "experiment: : No space left on device"; a file size
        limit fails the same writes (Python ignores SIGXFSZ) and must name the file."""
        with tempfile.TemporaryDirectory() as folder:
            rows.write_atomically(os.path.join(folder, "results.csv"), rows.csv_text([{
                "instance": "R101", "program": "ts", "seed": "1", "status": "0",
                "routes": "20", "distance": "1700", "check": "feasible"}]))

            def limit():
                resource.setrlimit(resource.RLIMIT_FSIZE, (200, 200))

            done = subprocess.run([sys.executable, os.path.join(TOOLS, "experiment"), "summary",
                                   folder], capture_output=True, text=True, preexec_fn=limit)
            self.assertEqual(done.returncode, 1)
            self.assertIn(f"experiment: {os.path.join(folder, 'summary.md')}: File too large",
                          done.stderr)
            self.assertEqual(sorted(os.listdir(folder)), ["results.csv"])  # no temporary left

    @unittest.skipUnless(os.path.exists("/dev/full"), "no /dev/full")
    def test_a_full_disk_names_the_file(self):
        with tempfile.TemporaryDirectory() as folder:
            picture = os.path.join(folder, "plot.png")
            os.symlink("/dev/full", picture)  # every write there fails with ENOSPC
            output = os.path.join(folder, "out.txt")
            write(output, program("nearest", "-i", R101, "-ST", "10", "-s", "1").stdout)
            done = tool("experiment", "plot", "--convergence", output, "-o", picture)
            self.assertEqual(done.returncode, 1)
            self.assertIn(f"experiment: {picture}: No space left on device", done.stderr)
            done = tool("experiment", "plot", "--convergence", output, "-o",
                        os.path.join(folder, "plot"))
            self.assertEqual(done.returncode, 2)
            self.assertIn("name a .png, .pdf or .svg file", done.stderr)

    def test_versions_and_the_record_of_the_build(self):
        version = read(os.path.join(os.path.dirname(TOOLS), "CMakeLists.txt")).split(
            "project(vrptw_metaheuristics VERSION ", 1)[1].split()[0].rstrip(")")
        done = tool("experiment", "--version")
        self.assertEqual((done.returncode, done.stdout), (0, f"experiment {version}\n"))
        done = program("check_solution", "--version")
        self.assertEqual((done.returncode, done.stdout), (0, f"check_solution {version}\n"))
        for name in ("convert", "tune/run", "tune/compare"):
            done = tool(name, "--version")
            self.assertEqual((done.returncode, done.stdout),
                             (0, f"{'tools/' if '/' in name else ''}{name} {version}\n"))
        with tempfile.TemporaryDirectory() as results:
            done = tool("experiment", "run", "--results", results, "--bin", BIN, "--programs",
                        "nearest", "--seeds", "1", R101)
            self.assertEqual(done.returncode, 0, done.stderr)
            entry = json.loads(read(os.path.join(results, "provenance.json")))["entries"][0]
            self.assertEqual(entry["programs"], {"nearest": f"nearest {version}",
                                                 "check_solution": f"check_solution {version}"})
            self.assertEqual(entry["tool"], f"experiment {version}")
            self.assertIn(entry["build_type"], ("Release", "Debug", "RelWithDebInfo",
                                                "MinSizeRel", ""))
            self.assertTrue(entry["compiler"]["path"])
            self.assertRegex(entry["git"]["commit"] or "0" * 40, r"^[0-9a-f]{40}$")
            self.assertIn(entry["git"]["dirty"], (True, False, None))
            self.assertGreaterEqual(entry["cores"], 1)
            self.assertTrue(entry["cpu"])
            self.assertEqual(entry["plan"], "plan.json")
            self.assertEqual(len(entry["plan_sha256"]), 64)
            # A second invocation adds its own entry.
            tool("experiment", "run", "--results", results, "--bin", BIN, "--programs",
                 "nearest", "--seeds", "1", R101)
            self.assertEqual(len(json.loads(read(os.path.join(results, "provenance.json")))
                                 ["entries"]), 2)


if __name__ == "__main__":
    unittest.main()
