"""The JSON instance format (tools/convert in and out, docs/instance.schema.json) and
VRPLIB solutions (check_solution reads them, tools/experiment writes them)."""
import csv
import json
import os
import tempfile
import unittest

from support import BIN, DATA, EXAMPLES, REPO, program, read, tool, write
from test_convert import masked

from vrptwkit import json_instance, vrplib_sol

try:
    import jsonschema
except ImportError:  # Debian's python3-jsonschema, when this Python can import it
    jsonschema = None

WORKED = os.path.join(EXAMPLES, "worked-example.json")

# Coordinates instead of a matrix, a route-duration limit, a customer with 3 visits.
COORDINATES = {
    "name": "coordinates", "service_time": 5, "route_duration": 700,
    "vehicles": [{"capacity": 40}],
    "depot": {"windows": [[0, 5760]], "coordinates": [0, 0]},
    "customers": [
        {"demand": 4, "visits": 3, "windows": [[60, 600], [1500, 2000], [3000, 3500]],
         "coordinates": [3, 4]},
        {"demand": 7, "windows": [[100, 200]], "coordinates": [-6, 8.5]},
    ],
}


def tokens(text):
    return [float(t) for t in text.split()]


class JsonRoundTrips(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def convert(self, *args):
        done = tool("convert", *args)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, "")

    def test_the_worked_example_converts_to_the_example_files(self):
        self.convert(WORKED, "-o", self.path("w.txt"))
        self.assertEqual(read(self.path("w.txt")),
                         read(os.path.join(EXAMPLES, "worked-example.txt")))
        self.assertEqual(read(self.path("w.st")), read(os.path.join(EXAMPLES, "worked-example.st")))
        self.assertFalse(os.path.exists(self.path("w.xy")))

    def test_json_to_instance_and_back(self):
        write(self.path("coordinates.json"), json.dumps(COORDINATES))
        os.mkdir(self.path("a"))
        os.mkdir(self.path("b"))
        for source in (WORKED, self.path("coordinates.json")):
            with self.subTest(os.path.basename(source)):
                # JSON -> instance -> JSON -> instance -> JSON: the same JSON both times,
                # the same numbers in both instance files.
                for step, start in (("a", source), ("b", self.path("a/x.json"))):
                    self.convert(start, "-o", self.path(step + "/x.txt"))
                    self.convert(self.path(step + "/x.txt"), "--to", "json",
                                 "-o", self.path(step + "/x.json"))
                for name in ("x.json", "x.st"):
                    self.assertEqual(read(self.path("a/" + name)), read(self.path("b/" + name)))
                self.assertEqual(tokens(read(self.path("a/x.txt"))),
                                 tokens(read(self.path("b/x.txt"))))
                canonical = json.loads(read(self.path("a/x.json")))
                canonical["name"] = json.loads(read(source))["name"]
                original = json.loads(read(source))
                for entry in [original, original["depot"], *original["vehicles"],
                              *original["customers"]]:
                    entry.pop("note", None)
                for customer in original["customers"]:
                    customer.setdefault("visits", 1)
                self.assertEqual({k: v for k, v in canonical.items() if k != "travel_times"},
                                 {k: v for k, v in original.items() if k != "travel_times"})
        # The limit and the coordinates go to their side files and come back.
        self.assertEqual(read(self.path("a/x.duration")), "700\n")
        self.assertEqual(read(self.path("a/x.xy")), "0 0 0\n1 3 4\n2 -6 8.5\n")
        self.assertEqual(read(self.path("a/x.txt")).splitlines()[2],
                         "1 4 0 3  60 600  1500 2000  3000 3500")

    def test_instance_files_to_json_and_back(self):
        for name in ("R101", "multi-visit", "worked-example"):
            with self.subTest(name):
                source = os.path.join(EXAMPLES, name + ".txt")
                self.convert(source, "--to", "json", "-o", self.path("x.json"))
                self.convert(self.path("x.json"), "-o", self.path("x.txt"))
                self.assertEqual(tokens(read(self.path("x.txt"))), tokens(read(source)))
                runs = [program("nearest", "-i", path, "-ST", "10", "-s", "1")
                        for path in (source, self.path("x.txt"))]
                self.assertEqual(masked(runs[1].stdout), masked(runs[0].stdout))
                if name == "R101":
                    self.assertEqual(read(self.path("x.xy")), read(source[:-4] + ".xy"))
                    self.assertEqual(read(self.path("x.st")), "10\n")


def mutated(change):
    document = json.loads(read(WORKED))
    change(document)
    return document


def set_path(path, value):
    def change(document):
        target = document
        for key in path[:-1]:
            target = target[key]
        if value is DELETE:
            del target[path[-1]]
        else:
            target[path[-1]] = value
    return change


DELETE = object()

# (name, change, message after "convert: FILE: ", whether the schema alone refuses it)
BAD_DOCUMENTS = [
    ("no customers", set_path(["customers"], DELETE), r"\$: expected the member \"customers\"",
     True),
    ("demand not a number", set_path(["customers", 0, "demand"], "ten"),
     r"\$\.customers\[0\]\.demand: expected a whole number, found \"ten\"", True),
    ("demand a fraction", set_path(["customers", 0, "demand"], 1.5),
     r"\$\.customers\[0\]\.demand: expected a whole number, found 1\.5", True),
    ("negative capacity", set_path(["vehicles", 0, "capacity"], -5),
     r"\$\.vehicles\[0\]\.capacity: expected a value of at least 1, found -5", True),
    ("capacity beyond int", set_path(["vehicles", 1, "capacity"], 2147483648),
     r"\$\.vehicles\[1\]\.capacity: expected a value of at most 2147483647", True),
    ("window of three numbers", set_path(["customers", 1, "windows", 0], [0, 10, 20]),
     r"\$\.customers\[1\]\.windows\[0\]: expected at most 2 items, found 3", True),
    ("unknown member", set_path(["customers", 0, "colour"], "red"),
     r"\$\.customers\[0\]\.colour: not a member of this object", True),
    ("boolean visits", set_path(["customers", 0, "visits"], True),
     r"\$\.customers\[0\]\.visits: expected a whole number, found true", True),
    ("time beyond the range", set_path(["customers", 0, "windows", 0], [0, 1e12]),
     r"\$\.customers\[0\]\.windows\[0\]\[1\]: expected a value of at most 10000000", True),
    ("vehicle that does not exist", set_path(["customers", 0, "vehicle"], 3),
     r"\$\.customers\[0\]\.vehicle: expected 0 or a vehicle from 1 to 2, found 3", False),
    ("short matrix", lambda d: d["travel_times"].pop(),
     r"\$\.travel_times: expected 3 rows \(the depot and 2 customers\), found 2", False),
    ("short matrix row", lambda d: d["travel_times"][1].pop(),
     r"\$\.travel_times\[1\]: expected 3 travel times, found 2", False),
    ("neither matrix nor coordinates", set_path(["travel_times"], DELETE),
     r"\$\.depot\.coordinates: expected \[x, y\]", False),
    ("too few windows for the visits", set_path(["customers", 1, "visits"], 3),
     r"\$\.customers\[1\]\.visits: customer 2 has 3 visits but only 2 window\(s\)", False),
    ("demand above the unbound capacity", set_path(["customers", 1, "demand"], 25),
     r"\$\.customers\[1\]\.demand: demand 25 of customer 2 is above the capacity 20 of "
     r"vehicle 1", False),
    ("window ending before it starts", set_path(["customers", 1, "windows", 0], [300, 200]),
     r"\$\.customers\[1\]\.windows: time window \[300, 200\] of customer 2", False),
    ("back after the depot closes", set_path(["depot", "windows"], [[0, 3400]]),
     r"\$\.customers\[0\]\.windows: customer 1, served at 3360 on a route of its own, is back "
     r"at 3400, not before the depot closes at 3400", False),
]


class JsonRefusals(unittest.TestCase):
    def test_each_error_names_the_json_path(self):
        with tempfile.TemporaryDirectory() as folder:
            source, out = os.path.join(folder, "bad.json"), os.path.join(folder, "out.txt")
            for name, change, message, _ in BAD_DOCUMENTS:
                with self.subTest(name):
                    write(source, json.dumps(mutated(change)))
                    done = tool("convert", source, "-o", out)
                    self.assertEqual(done.returncode, 1)
                    self.assertRegex(done.stderr, r"^convert: .*bad\.json: " + message)
                    self.assertEqual(len(done.stderr.splitlines()), 1)
                    self.assertFalse(os.path.exists(out))
            for name, text, message in [
                    ("malformed", "{\n\"a\": ", r"bad\.json:2: not valid JSON"),
                    ("NaN", '{"service_time": NaN}', r"NaN is not a JSON number"),
                    ("deep", "[" * 100000 + "]" * 100000, r"nested too deeply"),
                    ("not an object", "[1]", r"\$: expected an object, found \[1\]")]:
                with self.subTest(name):
                    write(source, text)
                    done = tool("convert", source, "-o", out, "--from", "json")
                    self.assertEqual(done.returncode, 1)
                    self.assertRegex(done.stderr, r"^convert: .*" + message)

    @unittest.skipUnless(jsonschema, "python3-jsonschema is not importable")
    def test_the_published_schema_agrees_with_the_converter(self):
        schema = json_instance.load_schema()
        jsonschema.Draft202012Validator.check_schema(schema)
        validator = jsonschema.Draft202012Validator(schema)
        for document in (json.loads(read(WORKED)), COORDINATES):
            self.assertEqual(list(validator.iter_errors(document)), [])
        for name, change, _, by_schema in BAD_DOCUMENTS:
            with self.subTest(name):
                document = mutated(change)
                self.assertEqual(not validator.is_valid(document), by_schema)
                self.assertEqual(json_instance.schema_errors(document, schema, schema) is not None,
                                 by_schema)


class VrplibSolutions(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def check(self, instance, service, solution):
        return program("check_solution", "-i", instance, "-ST", service, "-f", solution)

    def test_cvrplib_solution_files_are_checked_as_they_are(self):
        done = self.check(os.path.join(EXAMPLES, "R101.txt"), "10",
                          os.path.join(DATA, "vrplib", "R101.sol"))
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("depots: 20\nfeasible\n", done.stdout)

    def test_a_run_solution_and_its_vrplib_form_check_alike(self):
        for name, seconds in (("multi-visit", "0.2"), ("worked-example", "0.1"), ("RC101", "0.2")):
            with self.subTest(name):
                instance = os.path.join(EXAMPLES, name + ".txt")
                sol = os.path.join(self.folder.name, "sol.txt")
                run = program("ts", "-i", instance, "-ST", "10", "-s", "1", "-t", seconds,
                              "-sol", sol)
                self.assertEqual(run.returncode, 0, run.stderr)
                written = vrplib_sol.write_beside(sol, "1.5")
                routes, cost = vrplib_sol.parse(read(written))
                self.assertEqual(cost, "1.5")
                self.assertEqual(vrplib_sol.sequence_of(routes),
                                 [int(n) for n in read(sol).splitlines()[1].split()])
                reports = [self.check(instance, "10", path) for path in (sol, written)]
                self.assertEqual(reports[1].returncode, reports[0].returncode)
                self.assertEqual(reports[1].stdout, reports[0].stdout)
                self.assertTrue(reports[0].stdout.endswith("feasible\n"))

    def test_no_solution_leaves_no_vrplib_file(self):
        sol = os.path.join(self.folder.name, "sol.txt")
        stale = os.path.join(self.folder.name, vrplib_sol.NAME)
        write(stale, "Route #1: 1\n")
        write(sol, "")
        self.assertIsNone(vrplib_sol.write_beside(sol))
        self.assertFalse(os.path.exists(stale))

    def test_malformed_vrplib_solutions_are_refused_with_the_line(self):
        instance = os.path.join(EXAMPLES, "worked-example.txt")
        path = os.path.join(self.folder.name, "bad.sol")
        for text, message in [
                ("Route #1: 1 2\nRoute #3: 3 4\n", "line 2: expected \"Route #2:\""),
                ("Route #1: 1 0 2\nRoute #2: 3 4\n", "line 1: the depot (node 0) inside a route"),
                ("Route #1: 1 2\n3 4\n", "line 2: expected \"Route #K: NODES\" or a \"KEY VALUE\""),
                ("Route #1: 1 two\n", "line 1: 'two' is not a node number"),
                ("Route 1: 1 2\nRoute #1: 3 4\n", "line 1: expected \"Route #K: NODES\"")]:
            with self.subTest(text):
                write(path, text)
                done = self.check(instance, "10", path)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, "")
                self.assertEqual(done.stderr, "check_solution: " + message +
                                 done.stderr[len("check_solution: " + message):])
                self.assertEqual(len(done.stderr.splitlines()), 1)

    def test_missing_and_empty_routes_are_reported(self):
        path = os.path.join(self.folder.name, "part.sol")
        write(path, "Route #1: 1 2\nRoute #2:\nRoute #3: 3\nCost 0\n")
        done = self.check(os.path.join(EXAMPLES, "worked-example.txt"), "10", path)
        self.assertEqual(done.returncode, 1)
        self.assertRegex(done.stdout, r"empty: route 2")
        self.assertRegex(done.stdout, r"missing: node 4")


class RunnerFormats(unittest.TestCase):
    def test_a_json_instance_runs_and_each_run_leaves_a_vrplib_solution(self):
        with tempfile.TemporaryDirectory() as folder:
            results = os.path.join(folder, "results")
            done = tool("experiment", "run", "--results", results, "--bin", BIN, "--jobs", "2",
                        "--programs", "nearest,ts", "--seeds", "1", "--options", "-t 0.1",
                        WORKED)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(results, "results.csv"), encoding="utf-8") as table:
                rows = list(csv.DictReader(table))
            self.assertEqual([row["check"] for row in rows], ["feasible", "feasible"])
            for row in rows:
                solution = os.path.join(results, "runs", row["run"], vrplib_sol.NAME)
                self.assertEqual(read(solution).splitlines()[-1], f"Cost {row['distance']}")
                checked = program("check_solution", "-i",
                                  os.path.join(results, "instances", "worked-example.txt"),
                                  "-ST", "10", "-f", solution)
                self.assertEqual(checked.returncode, 0, checked.stdout)
                self.assertIn(f"distance: {row['distance']}\n", checked.stdout)


class RandomInstanceScript(unittest.TestCase):
    def test_help_and_an_instance_the_solvers_read(self):
        script = os.path.join(REPO, "scripts", "random_instance.py")
        helped = tool(os.path.relpath(script, os.path.join(REPO, "tools")), "--help")
        self.assertEqual(helped.returncode, 0, helped.stderr)
        self.assertIn("usage: random_instance.py", helped.stdout)
        refused = tool(os.path.relpath(script, os.path.join(REPO, "tools")), "1", "0")
        self.assertEqual(refused.returncode, 2)
        self.assertNotIn("Traceback", refused.stderr)
        made = tool(os.path.relpath(script, os.path.join(REPO, "tools")), "3", "6")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "random.txt")
            write(path, made.stdout)
            self.assertEqual(program("nearest", "-i", path, "-s", "1").returncode, 0)


if __name__ == "__main__":
    unittest.main()
