"""tools/convert on mutated inputs (Hypothesis): every input gives either files that
every solver runs or one clean "convert: ..." line with status 1; never a traceback,
and within a memory bound.

    test_convert_fuzz.py                 the property for a fixed set of examples (CTest)
    test_convert_fuzz.py --fuzz SECONDS  new random examples until SECONDS have passed

Hypothesis comes from Debian's python3-hypothesis: when this Python cannot import it
and /usr/bin/python3 can, the test runs again under /usr/bin/python3.
"""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

SYSTEM_PYTHON = "/usr/bin/python3"
# Hypothesis keeps its files in a folder of its own; one per run, removed at the end.
STORAGE = tempfile.mkdtemp(prefix="convert-fuzz-")
atexit.register(shutil.rmtree, STORAGE, True)
os.environ["HYPOTHESIS_STORAGE_DIRECTORY"] = STORAGE
try:
    import hypothesis
    from hypothesis import strategies as st
except ImportError:
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and \
            os.path.exists(SYSTEM_PYTHON) and subprocess.run(
                [SYSTEM_PYTHON, "-c", "import hypothesis"], capture_output=True).returncode == 0:
        shutil.rmtree(STORAGE, True)
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, os.path.abspath(__file__)] + sys.argv[1:])
    sys.exit("test_convert_fuzz: needs Hypothesis: sudo apt-get install python3-hypothesis "
             "(scripts/setup test installs it)")

import resource  # noqa: E402
import time  # noqa: E402
import unittest  # noqa: E402

from support import BIN, EXAMPLES, TOOLS, read  # noqa: E402
from test_convert import EXPLICIT  # noqa: E402

MEMORY_BOUND = 1 << 30  # address space of the converter's process, bytes
SOLVERS = ("nearest", "ts", "acs", "mmas")

SOLOMON = """TINY

VEHICLE
NUMBER     CAPACITY
  3         50

CUSTOMER
CUST NO.  XCOORD.   YCOORD.    DEMAND   READY TIME  DUE DATE   SERVICE TIME

    0      0          0          0          0        300          0
    1      3          4         10          0         150         10
    2      6          8          5         20         200         10
"""


VRPLIB_EUCLIDEAN = """NAME : euc
TYPE : CVRPTW
DIMENSION : 3
CAPACITY : 100
SERVICE_TIME : 10
EDGE_WEIGHT_TYPE : EUC_2D
NODE_COORD_SECTION
1 0 0
2 10 0
3 0 10
DEMAND_SECTION
1 0
2 20
3 30
TIME_WINDOW_SECTION
1 0 1000
2 0 500
3 100 600
DEPOT_SECTION
1
-1
EOF
"""

SEEDS = [("tiny.txt", SOLOMON), ("tiny.vrp", EXPLICIT), ("euc.vrp", VRPLIB_EUCLIDEAN),
         ("worked.json", read(os.path.join(EXAMPLES, "worked-example.json"))),
         ("multi.txt", read(os.path.join(EXAMPLES, "multi-visit.txt")))]

HOSTILE = ["2147483648", "-3", "0", "1e20", "100000000", "nan", "inf", "-1", "1e308", "0.5",
           "abc", "-2147483649", "99999999999999999999", "", "1e-300", "3", "1", "4320",
           "null", "[]", "{}", "\"x\"", "true", "-0", "1e400", "2", ":", "#"]

mutation = st.tuples(
    st.sampled_from(["token", "token", "token", "delete-line", "duplicate-line", "insert-line",
                     "truncate", "byte"]),
    st.floats(0, 1, allow_nan=False),
    st.sampled_from(HOSTILE) | st.text(max_size=12))


def mutate(text, steps):
    for kind, where, payload in steps:
        lines = text.split("\n")
        line = min(int(where * len(lines)), len(lines) - 1)
        if kind == "token":
            words = lines[line].split(" ")
            if words:
                words[min(int(where * 7919) % len(words), len(words) - 1)] = payload
            lines[line] = " ".join(words)
        elif kind == "delete-line":
            del lines[line]
        elif kind == "duplicate-line":
            lines.insert(line, lines[line])
        elif kind == "insert-line":
            lines.insert(line, payload)
        elif kind == "truncate":
            return text[:int(where * len(text))]
        else:
            at = min(int(where * len(text)), max(len(text) - 1, 0))
            text = text[:at] + payload[:1] + text[at + 1:]
            continue
        text = "\n".join(lines)
    return text


def bounded():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY_BOUND, MEMORY_BOUND))


def several_visits(instance_text):
    """Whether a converted instance has a customer with more than one visit."""
    words = instance_text.split()
    records, pairs = int(words[0]), int(words[2])
    return any(int(words[3 + k * (4 + 2 * pairs) + 3]) > 1 for k in range(records))


def check_one(folder, name, text):
    source = os.path.join(folder, name)
    output = os.path.join(folder, "out.txt")
    for stale in ("out.txt", "out.st", "out.xy", "out.duration"):
        if os.path.exists(os.path.join(folder, stale)):
            os.unlink(os.path.join(folder, stale))
    with open(source, "w", encoding="utf-8", errors="surrogateescape") as out:
        out.write(text)
    done = subprocess.run([sys.executable, os.path.join(TOOLS, "convert"), source, "-o", output],
                          capture_output=True, text=True, preexec_fn=bounded, timeout=300)
    assert "Traceback" not in done.stderr, done.stderr
    assert done.returncode in (0, 1), (done.returncode, done.stderr)
    if done.returncode == 1:
        lines = done.stderr.splitlines()
        assert len(lines) == 1 and lines[0].startswith("convert: "), done.stderr
        assert not os.path.exists(output)
        return "refused"
    assert done.stderr == "", done.stderr
    options = ["-ST", read(os.path.join(folder, "out.st")).strip(), "-s", "1", "-t", "0.02"]
    if os.path.exists(os.path.join(folder, "out.duration")):
        options += ["-maxduration", read(os.path.join(folder, "out.duration")).strip()]
    for solver in SOLVERS:
        run = subprocess.run([os.path.join(BIN, solver), "-i", output, *options],
                             capture_output=True, text=True, timeout=300)
        # The converter does not check the day spacing of several visits, which can
        # leave a visit that no route takes; the solver then says so.
        placed = run.returncode == 0 or (
            run.returncode == 2 and "cannot be placed" in run.stderr and
            several_visits(read(output)))
        assert placed, (solver, run.returncode, run.stderr, read(output))
        assert run.returncode != 0 or "Final solution: " in run.stdout, (solver, run.stdout)
    return "converted"


def property_test(settings):
    @settings
    @hypothesis.given(st.sampled_from(range(len(SEEDS))), st.lists(mutation, max_size=4))
    def converted_or_refused(seed, steps):
        name, text = SEEDS[seed]
        with tempfile.TemporaryDirectory() as folder:
            check_one(folder, name, mutate(text, steps))
    return converted_or_refused


class ConvertFuzz(unittest.TestCase):
    def test_the_unmutated_seeds_convert(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in SEEDS:
                with self.subTest(name):
                    self.assertEqual(check_one(folder, name, text), "converted")

    def test_mutated_inputs_convert_or_give_one_message(self):
        examples = int(os.environ.get("CONVERT_FUZZ_EXAMPLES", "40"))
        property_test(hypothesis.settings(
            max_examples=examples, deadline=None, derandomize=True, database=None,
            suppress_health_check=list(hypothesis.HealthCheck)))()


def fuzz(seconds):
    """New random examples in rounds of 50 until the time is up; a failure ends it."""
    end, rounds = time.monotonic() + seconds, 0
    test = property_test(hypothesis.settings(
        max_examples=50, deadline=None, derandomize=False, database=None,
        suppress_health_check=list(hypothesis.HealthCheck)))
    while time.monotonic() < end:
        test()
        rounds += 1
    print(f"convert fuzz: {rounds * 50} inputs, no failure")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--fuzz":
        fuzz(float(sys.argv[2]))
    else:
        unittest.main()
