"""Tests of the irace tuning set-up in tools/tune.

    python3 test_tune.py BIN_DIR    (CTest passes the build's bin directory)
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TUNE = os.path.join(ROOT, "tools", "tune")
RUNNER = os.path.join(TUNE, "target-runner")
RUN = os.path.join(TUNE, "run")
TINY = os.path.join(TUNE, "instances", "tiny.txt")
R101 = os.path.join(ROOT, "examples", "R101.txt")
BIN = None  # set from the command line
PROGRAMS = ("acs", "mmas", "ts", "ils")
# irace settings that let a budget of 60 runs on two instances finish.
TINY_IRACE = ["--first-test", "2", "--mu", "2", "--iterations", "2"]


def read_parameters(program):
    """name -> (switch, type, domain, condition) from the program's irace parameter file."""
    parameters = {}
    with open(os.path.join(TUNE, program, "parameters.txt")) as lines:
        for line in lines:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            match = re.fullmatch(r'(\w+)\s+"([^"]*)"\s+([a-z,]+)\s+\(([^)]*)\)\s*(?:\|\s*(.*))?',
                                 line)
            assert match, f"cannot read the parameter line: {line}"
            name, switch, kind, domain, condition = match.groups()
            values = [v.strip().strip('"') for v in domain.split(",")]
            parameters[name] = (switch.strip(), kind.split(",")[0], values, condition)
    return parameters


def read_defaults(program):
    with open(os.path.join(TUNE, program, "default.txt")) as lines:
        rows = [line.split() for line in lines if line.strip() and not line.startswith("#")]
    return dict(zip(rows[0], rows[1]))


def options_of(parameters, values):
    options = []
    for name, (switch, _, _, _) in parameters.items():
        if values.get(name, "NA") != "NA":
            options += [switch, values[name]]
    return options


def run_program(program, options, seconds="0.05"):
    command = [os.path.join(BIN, program), "-i", R101, "-ST", "10", "-s", "1",
               "-t", seconds] + options
    return subprocess.run(command, capture_output=True, text=True)


def run_runner(program, irace_args, seconds="0.05"):
    command = [sys.executable, RUNNER, "--program", os.path.join(BIN, program),
               "--time", seconds] + irace_args
    return subprocess.run(command, capture_output=True, text=True)


# The options of each program that are not tuned, and why.
NOT_TUNED_COMMON = {"-i", "-o", "-s", "-t", "-sol", "-v",  # set per run or output only
                    "-n",   # one try per run: irace repeats runs with seeds of its own
                    "-ST",  # a property of the instance, given in the instance list
                    "-maxduration",  # a property of the instance as well
                    "-d"}   # stored only
NOT_TUNED = {
    "acs": NOT_TUNED_COMMON | {"-tau0", "-L", "-cc1", "-cc2", "-cc3"},  # read by no acs run
    "mmas": NOT_TUNED_COMMON | {"-tau0", "-L", "-psi", "-cc1", "-cc2", "-cc3"},
    "ts": NOT_TUNED_COMMON | {"-r", "-ls"},  # the colony programs' local search
    # ils runs neither the swap searches nor the randomized construction
    "ils": NOT_TUNED_COMMON | {"-r", "-ls", "-cc1", "-cc2", "-cc3"},
}


class ParameterFiles(unittest.TestCase):
    """Every value irace may propose is one the program runs with, silently."""

    def test_every_option_is_tuned_or_left_out_on_purpose(self):
        for program in PROGRAMS:
            helped = subprocess.run([os.path.join(BIN, program), "--help"],
                                    capture_output=True, text=True)
            known = set(re.findall(r"^  (-\w+) ", helped.stdout + helped.stderr, re.M))
            tuned = {switch for switch, _, _, _ in read_parameters(program).values()}
            with self.subTest(program=program):
                self.assertTrue(known)
                self.assertEqual(tuned | NOT_TUNED[program], known)
                self.assertFalse(tuned & NOT_TUNED[program])

    def check_runs(self, program, options):
        done = run_program(program, options)
        self.assertEqual(done.returncode, 0, f"{program} {shlex.join(options)}: {done.stderr}")
        self.assertEqual(done.stderr, "", f"{program} {shlex.join(options)}")
        self.assertIn("Tot: ", done.stdout)

    def test_corners_and_defaults_are_accepted(self):
        for program in PROGRAMS:
            parameters = read_parameters(program)
            defaults = read_defaults(program)
            self.assertEqual(set(defaults), set(parameters), program)
            with self.subTest(program=program, corner="defaults"):
                self.check_runs(program, options_of(parameters, defaults))
            # The lower and the upper end of every range, every condition active.
            for end in (0, -1):
                values = {name: domain[end] for name, (_, _, domain, _) in parameters.items()}
                if "r" in values:
                    values["r"] = "1"
                with self.subTest(program=program, corner=end):
                    self.check_runs(program, options_of(parameters, values))

    def test_defaults_are_the_programs_defaults(self):
        # The initial configuration sets what the program sets without options:
        # the echo of the settings is the same.
        def echo(options):
            return run_program(program, options).stdout.split("begin try")[0]
        for program in PROGRAMS:
            options = options_of(read_parameters(program), read_defaults(program))
            with self.subTest(program=program):
                self.assertEqual(echo(options), echo([]))


def read_list(name):
    """(file, options) for each instance of one of the tuning's instance lists."""
    with open(os.path.join(TUNE, "instances", name)) as lines:
        return [(words[0], words[1:]) for words in
                (line.split("#", 1)[0].split() for line in lines) if words]


class InstanceLists(unittest.TestCase):
    def test_train_and_test_split_the_solomon_files(self):
        train, test = read_list("train.txt"), read_list("test.txt")
        train_files = {name for name, _ in train}
        test_files = {name for name, _ in test}
        self.assertFalse(train_files & test_files, "a test instance is tuned on")
        converted = os.path.join(ROOT, "data", "solomon-inst")
        every = {os.path.join("data", "solomon-inst", name)
                 for name in os.listdir(converted) if name.endswith(".txt")}
        self.assertEqual(train_files | test_files, every)
        for name, options in train + test + read_list("tiny.txt"):
            with self.subTest(name):
                self.assertTrue(os.path.isfile(os.path.join(ROOT, name)))
                side = os.path.join(ROOT, name[:-len(".txt")] + ".st")
                if os.path.exists(side):
                    with open(side) as st:
                        self.assertEqual(options, ["-ST", st.read().strip()])


def fake_program(directory, name, stdout, stderr="", status=0):
    """A stand-in for a program that writes the given text and exits with status."""
    path = os.path.join(directory, name)
    with open(path, "w") as out:
        out.write(f"#!/bin/sh\nprintf '%s' {shlex.quote(stdout)}\n"
                  f"printf '%s' {shlex.quote(stderr)} >&2\nexit {status}\n")
    os.chmod(path, 0o755)
    return path


class TargetRunner(unittest.TestCase):
    SUMMARY = ("best 81.5 depots 4 time 0.000100\nend try 1\n"
               "Final solution: 81.500000 Depots: 4 time: 0.000100\n"
               "Tot: 4000081.500000\nDepots: 4\n")

    def fake_run(self, stdout, stderr="", status=0):
        with tempfile.TemporaryDirectory() as directory:
            program = fake_program(directory, "ts", stdout, stderr, status)
            return subprocess.run([sys.executable, RUNNER, "--program", program, "--time", "1",
                                   "1", "1", "5", R101], capture_output=True, text=True)

    def test_prints_the_total_of_the_summary(self):
        done = self.fake_run(self.SUMMARY)
        self.assertEqual((done.returncode, done.stdout), (0, "4000081.500000\n"))

    def test_an_unusable_output_gets_no_cost(self):
        cases = [
            ("a warning", self.SUMMARY, "Warning: seed 0 is a multiple\n", 0, "Warning: seed 0"),
            ("no summary", "best 81.5 depots 4 time 0\n", "", 0, "found 0"),
            ("two summaries", self.SUMMARY + "Tot: 1\n", "", 0, "found 2"),
            ("a figure that is no number", "best 1 depots 1 time 0\nTot: nan\n", "", 0,
             "figure 'nan' is not a number"),
            ("a crash", self.SUMMARY, "", 139, "exit status 139 (no message)"),
        ]
        for label, stdout, stderr, status, message in cases:
            with self.subTest(label):
                done = self.fake_run(stdout, stderr, status)
                self.assertEqual(done.returncode, 1)
                self.assertIn(message, done.stdout)

    def test_failures_stop_with_a_message_and_no_cost(self):
        cases = [
            ("refused by the program", "acs", ["1", "1", "5", R101, "-NN", "0"], "0.05",
             "exit status 1 (Error: -NN must be a positive integer"),
            ("option of another program", "mmas", ["1", "1", "5", R101, "-expl", "0.5"], "0.05",
             "mmas does not take the option -expl"),
            ("value not a number", "ts", ["1", "1", "5", R101, "-pt", "x"], "0.05",
             "the value of -pt is not a number"),
            ("missing instance", "ts", ["1", "1", "5", "/nonexistent.txt"], "0.05",
             "instance file '/nonexistent.txt' not found"),
            ("no solution in time", "ts", ["1", "1", "5", R101, "-ST", "10"], "1e-12",
             "no solution within the time limit"),
            ("bad time limit", "ts", ["1", "1", "5", R101], "0", "positive number of CPU"),
            ("missing arguments", "ts", ["1", "1"], "0.05", "expected CONFIG_ID"),
        ]
        for label, program, args, seconds, message in cases:
            with self.subTest(label):
                done = run_runner(program, args, seconds)
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertIn(message, done.stdout)
                self.assertNotRegex(done.stdout, r"^\s*[-+]?\d", "no cost may be printed")


class Compare(unittest.TestCase):
    HEADER = "instance,program,seed,options,status,routes,cost,distance,check\n"

    def compare(self, rows):
        with tempfile.TemporaryDirectory() as results:
            with open(os.path.join(results, "results.csv"), "w") as out:
                out.write(self.HEADER + "".join(row + "\n" for row in rows))
            return subprocess.run([sys.executable, os.path.join(TUNE, "compare"), results],
                                  capture_output=True, text=True)

    def test_means_and_wins_per_class(self):
        done = self.compare([
            "R101,acs,1,-t 5,0,20,300,200,feasible",
            "R101,acs,2,-t 5,0,18,100,100,feasible",      # A: 19 routes, cost 200
            "R101,acs,1,-t 5 -NN 2,0,19,150,120,feasible",  # B: 19 routes, cost 150: B wins
            "C201,acs,1,-t 5,0,3,600,590,feasible",       # A: 3 routes: A wins
            "C201,acs,1,-t 5 -NN 2,0,4,500,480,feasible",
            "C201,acs,2,-t 5 -NN 2,2,,,,error: x",         # left out
        ])
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        self.assertIn("| C2 | 1 | 3.00 | 4.00 | 600.00 | 500.00 | 590.00 | 480.00 | 1 | 0 |", lines)
        self.assertIn("| R1 | 1 | 19.00 | 19.00 | 200.00 | 150.00 | 150.00 | 120.00 | 0 | 1 |",
                      lines)
        self.assertIn("| all | 2 | 11.00 | 11.50 | 400.00 | 325.00 | 370.00 | 300.00 | 1 | 1 |",
                      lines)
        self.assertIn("B: `-t 5 -NN 2`", lines)
        self.assertIn("1 run(s) failed or were infeasible and are left out.", lines)

    def test_one_option_set_is_refused(self):
        done = self.compare(["R101,acs,1,-t 5,0,20,300,200,feasible"])
        self.assertEqual(done.returncode, 1)
        self.assertIn("one option set only", done.stderr)


def tiny_tuning(program, exec_dir, parallel=4, slurm=False):
    command = [sys.executable, RUN, program, "--budget", "60", "--time", "0.1",
               "--parallel", str(parallel), "--instances", TINY, "--exec-dir", exec_dir,
               "--bin", BIN, "--seed", "1"] + (["--slurm"] if slurm else []) + ["--"] + TINY_IRACE
    return subprocess.run(command, capture_output=True, text=True)


def check_elites(test, program, done, exec_dir):
    """irace finished, printed the elites it wrote, and the best one is a valid command line."""
    test.assertEqual(done.returncode, 0, done.stdout[-3000:] + done.stderr)
    with open(os.path.join(exec_dir, "elites.txt")) as lines:
        elites = [line.strip() for line in lines if not line.startswith("#")]
    test.assertTrue(elites)
    printed = done.stdout.rstrip("\n").splitlines()[-len(elites):]
    test.assertEqual(printed, elites)
    ran = run_program(program, shlex.split(elites[0]), "0.1")
    test.assertEqual((ran.returncode, ran.stderr), (0, ""), elites[0])
    test.assertIn("Tot: ", ran.stdout)


class Tuning(unittest.TestCase):
    def test_tiny_tuning_of_each_program(self):
        for program in PROGRAMS:
            with self.subTest(program=program), tempfile.TemporaryDirectory() as exec_dir:
                check_elites(self, program, tiny_tuning(program, exec_dir), exec_dir)

    def test_a_failed_run_stops_irace(self):
        with tempfile.TemporaryDirectory() as exec_dir:
            # An instance the program cannot read: the very first run fails.
            broken = os.path.join(exec_dir, "broken.txt")
            with open(broken, "w") as out:
                out.write("3 1 1\n")
            listing = os.path.join(exec_dir, "instances.txt")
            with open(listing, "w") as out:
                out.write(f"{os.path.relpath(broken, ROOT)} -ST 10\n")
            command = [sys.executable, RUN, "ts", "--budget", "60", "--time", "0.1",
                       "--instances", listing, "--exec-dir", exec_dir, "--bin", BIN,
                       "--"] + TINY_IRACE
            done = subprocess.run(command, capture_output=True, text=True)
            self.assertEqual(done.returncode, 1)
            self.assertIn("target-runner: exit status 2", done.stdout)
            self.assertIn("irace stopped", done.stderr)
            self.assertFalse(os.path.exists(os.path.join(exec_dir, "elites.txt")))

    def test_missing_irace_gives_the_install_line(self):
        with tempfile.TemporaryDirectory() as empty:
            env = dict(os.environ, PATH=empty)
            done = subprocess.run([sys.executable, RUN, "acs", "--bin", BIN], env=env,
                                  capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)
        self.assertIn("apt-get install -y --no-install-recommends r-cran-irace", done.stderr)
        self.assertNotIn("Traceback", done.stderr)


def set_bin(path):
    global BIN
    BIN = os.path.abspath(path)


if __name__ == "__main__":
    set_bin(sys.argv.pop(1))
    unittest.main()
