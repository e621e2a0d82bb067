"""tools/convert: Solomon, Gehring-Homberger and VRPLIB files to the instance format."""
import os
import re
import resource
import stat
import subprocess
import sys
import tempfile
import unittest

from support import DATA, EXAMPLES, TOOLS, program, read, tool, write

from vrptwkit import convert


def masked(output):
    """A nearest output without its CPU times and the echoed input path."""
    output = re.sub(r"^Input file\t.*$", "Input file", output, flags=re.M)
    # Below 1e-4 seconds a CPU time prints in exponent form (9.8e-05).
    return re.sub(r"time:? ?\d+(?:\.\d+)?(?:e[-+]\d+)?", "time", output)


class ConvertSolomon(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.folder.name, "R101.txt")

    def tearDown(self):
        self.folder.cleanup()

    def test_r101_reads_as_the_bundled_example(self):
        done = tool("convert", os.path.join(DATA, "solomon", "R101.txt"), "-o", self.out)
        self.assertEqual(done.returncode, 0, done.stderr)
        # One seed for both runs: without one, each takes its seed from the clock.
        bundled = program("nearest", "-i", os.path.join(EXAMPLES, "R101.txt"), "-ST", "10", "-s", "1")
        converted = program("nearest", "-i", self.out, "-ST", read(self.out[:-4] + ".st"), "-s", "1")
        self.assertEqual(converted.returncode, 0)
        self.assertEqual(masked(converted.stdout), masked(bundled.stdout))
        self.assertEqual(read(self.out[:-4] + ".st"), "10\n")
        self.assertEqual(read(self.out[:-4] + ".xy").splitlines()[:2], ["0 35 35", "1 41 49"])

    def test_the_bundled_conversions_are_what_the_converter_writes(self):
        originals = os.path.join(DATA, "solomon")
        names = sorted(f[:-4] for f in os.listdir(originals) if re.match(r"^[A-Z]+\d+\.txt$", f))
        self.assertEqual(len(names), 56)
        for name in names:
            convert.convert(os.path.join(originals, name + ".txt"), self.out)
            for ending in (".txt", ".st", ".xy"):
                with self.subTest(instance=name, file=ending):
                    self.assertEqual(read(self.out[:-4] + ending),
                                     read(os.path.join(DATA, "solomon-inst", name + ending)))
        for name in ("R101", "RC101", "C101"):
            for ending in (".txt", ".st", ".xy"):
                with self.subTest(example=name, file=ending):
                    self.assertEqual(read(os.path.join(EXAMPLES, name + ending)),
                                     read(os.path.join(DATA, "solomon-inst", name + ending)))

    def test_vrplib_copies_convert_to_the_same_files(self):
        pairs = [("vrplib/R101.vrp", "solomon/R101.txt"),
                 ("vrplib/C1_2_1.vrp", "homberger/200/c1_2_1.txt")]
        for vrplib, solomon in pairs:
            with self.subTest(vrplib):
                other = os.path.join(self.folder.name, "other.txt")
                convert.convert(os.path.join(DATA, vrplib), self.out)
                convert.convert(os.path.join(DATA, solomon), other)
                for ending in (".txt", ".st", ".xy"):
                    self.assertEqual(read(self.out[:-4] + ending), read(other[:-4] + ending))


# Node 2 is the depot; an explicit asymmetric matrix; service times per node.
EXPLICIT = """NAME : tiny
TYPE : CVRPTW
DIMENSION : 3
VEHICLES : 2
CAPACITY : 30
EDGE_WEIGHT_TYPE : EXPLICIT
EDGE_WEIGHT_FORMAT : FULL_MATRIX
EDGE_WEIGHT_SECTION
0 4 5.5
6 0 7
8 9 0
DEMAND_SECTION
1 10
2 0
3 12
TIME_WINDOW_SECTION
1 60 120
2 0 480
3 0 240
SERVICE_TIME_SECTION
1 15
2 0
3 15
DEPOT_SECTION
2
-1
EOF
"""


class ConvertVrplib(unittest.TestCase):
    def test_explicit_matrix_with_the_depot_in_the_middle(self):
        with tempfile.TemporaryDirectory() as folder:
            source, out = os.path.join(folder, "tiny.vrp"), os.path.join(folder, "tiny.txt")
            write(source, EXPLICIT)
            done = tool("convert", source, "-o", out)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(read(out), "3 2 1\n"
                                        "0 0 0 0  0 480\n"
                                        "1 10 0 1  60 120\n"
                                        "2 12 0 1  0 240\n"
                                        "0 6 7\n"
                                        "4 0 5.5\n"
                                        "9 8 0\n"
                                        "30 30\n")
            self.assertEqual(read(os.path.join(folder, "tiny.st")), "15\n")
            self.assertFalse(os.path.exists(os.path.join(folder, "tiny.xy")))


SOLOMON = """TINY

VEHICLE
NUMBER     CAPACITY
  2         50

CUSTOMER
CUST NO.  XCOORD.   YCOORD.    DEMAND   READY TIME  DUE DATE   SERVICE TIME

    0      0          0          0          0        100          0
    1      3          4         10          0         50         10
{last}
"""

BAD_INPUTS = [
    ("field missing", "solomon", SOLOMON.format(last="    2      6    8   5   0   50"),
     r"bad\.txt:12: expected 7 fields"),
    ("record out of order", "solomon", SOLOMON.format(last="    3  6  8  5  0  50  10"),
     r"bad\.txt:12: customer number 3, expected 2"),
    ("service times differ", "solomon", SOLOMON.format(last="    2  6  8  5  0  50  20"),
     r"bad\.txt:12: service time 20 differs from 10 \(.*bad\.txt:11\)"),
    ("not a number", "solomon", SOLOMON.format(last="    2  6  8  five  0  50  10"),
     r"bad\.txt:12: demand 'five' is not a number"),
    ("cut short", "solomon", "TINY\n\nVEHICLE\nNUMBER CAPACITY\n", r"ends before the fleet size"),
    ("unknown kind", None, "hello\n", r"neither a Solomon file .* --from"),
    ("other vrplib type", "vrplib", "NAME : x\nTYPE : CVRP\nDIMENSION : 3\n",
     r"bad\.txt:2: TYPE CVRP: only CVRPTW"),
    ("vrplib section missing", "vrplib",
     EXPLICIT.replace("DEMAND_SECTION\n1 10\n2 0\n3 12\n", ""),
     r"the section DEMAND_SECTION is missing"),
    ("vrplib short matrix", "vrplib", EXPLICIT.replace("8 9 0\n", ""),
     r"EDGE_WEIGHT_SECTION holds 6 values"),
    # Values outside what the solvers run, refused with the line rather than written out.
    ("huge dimension", "vrplib", EXPLICIT.replace("DIMENSION : 3", "DIMENSION : 100000000"),
     r"bad\.txt:3: DIMENSION 100000000 is outside 2 to 27"),
    ("depot out of range", "vrplib", EXPLICIT.replace("DEPOT_SECTION\n2\n", "DEPOT_SECTION\n7\n"),
     r"bad\.txt:25: depot 7 outside 1 to 3"),
    ("depot zero", "vrplib", EXPLICIT.replace("DEPOT_SECTION\n2\n", "DEPOT_SECTION\n0\n"),
     r"bad\.txt:25: depot 0 outside 1 to 3"),
    ("negative vehicles", "vrplib", EXPLICIT.replace("VEHICLES : 2", "VEHICLES : -3"),
     r"bad\.txt:4: VEHICLES -3 is below 1"),
    ("no vehicles", "vrplib", EXPLICIT.replace("VEHICLES : 2", "VEHICLES : 0"),
     r"bad\.txt:4: VEHICLES 0 is below 1"),
    ("negative capacity", "vrplib", EXPLICIT.replace("CAPACITY : 30", "CAPACITY : -5"),
     r"bad\.txt:5: CAPACITY -5 is outside 1 to 2147483647"),
    ("capacity beyond int", "vrplib", EXPLICIT.replace("CAPACITY : 30", "CAPACITY : 2147483648"),
     r"bad\.txt:5: CAPACITY 2147483648 is outside 1 to 2147483647"),
    ("huge demand", "vrplib", EXPLICIT.replace("1 10\n", "1 1e20\n"),
     r"bad\.txt:13: demand 1e20 is outside 0 to 2147483647"),
    ("demand above capacity", "vrplib", EXPLICIT.replace("1 10\n", "1 31\n"),
     r"bad\.txt:13: demand 31 of customer 1 is above the capacity 30 of vehicle 1"),
    ("negative travel time", "vrplib", EXPLICIT.replace("6 0 7", "6 0 -7"),
     r"bad\.txt:10: edge weight -7 is outside 0 to 10000000"),
    ("window ending before it starts", "solomon",
     SOLOMON.format(last="    2  6  8  5  40  30  10"),
     r"bad\.txt:12: time window \[40, 30\] of customer 2"),
    ("back after the depot closes", "solomon",
     SOLOMON.format(last="    2  6  8  5  85  90  10"),
     r"bad\.txt:12: customer 2, served at 85 on a route of its own, is back at 105, not "
     r"before the depot closes at 100"),
    ("no fleet", "solomon", SOLOMON.replace("  2         50", "  0         50").format(last=""),
     r"bad\.txt:5: fleet size 0 is below 1"),
    ("infinite coordinates", "solomon", SOLOMON.format(last="    2  1e309  8  5  0  50  10"),
     r"bad\.txt:12: x coordinate '1e309' is not a finite number"),
]


class ConvertRefuses(unittest.TestCase):
    def test_malformed_files_with_the_line(self):
        with tempfile.TemporaryDirectory() as folder:
            source, out = os.path.join(folder, "bad.txt"), os.path.join(folder, "out.txt")
            for name, kind, text, message in BAD_INPUTS:
                with self.subTest(name):
                    write(source, text)
                    options = ["--from", kind] if kind else []
                    done = tool("convert", source, "-o", out, *options)
                    self.assertEqual(done.returncode, 1)
                    self.assertRegex(done.stderr, "^convert: .*" + message)
                    self.assertFalse(os.path.exists(out))


class ConvertBounds(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.source = os.path.join(self.folder.name, "in.txt")
        self.out = os.path.join(self.folder.name, "out.txt")

    def bounded(self, *args, umask=None):
        """tools/convert under a 1 GiB address-space limit (and the umask given)."""
        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))
            if umask is not None:
                os.umask(umask)
        return subprocess.run([sys.executable, os.path.join(TOOLS, "convert"), *args],
                              capture_output=True, text=True, preexec_fn=limit)

    def test_more_vehicles_than_customers_are_cut_to_one_per_customer(self):
        for name, text in [
                ("solomon", SOLOMON.replace("  2         50", "  2147483648  50")
                 .format(last="    2  6  8  5  0  50  10")),
                ("vrplib", EXPLICIT.replace("VEHICLES : 2", "VEHICLES : 99999999999"))]:
            with self.subTest(name):
                write(self.source, text)
                done = self.bounded(self.source, "-o", self.out)
                self.assertEqual(done.returncode, 0, done.stderr)
                lines = read(self.out).splitlines()
                self.assertEqual(lines[0].split()[:2], ["3", "2"])
                self.assertEqual(len(lines[-1].split()), 2)
                ran = program("nearest", "-i", self.out, "-ST", read(self.out[:-4] + ".st"))
                self.assertEqual(ran.returncode, 0, ran.stderr)

    def test_files_get_the_mode_of_the_umask(self):
        write(self.source, SOLOMON.format(last="    2  6  8  5  0  50  10"))
        for umask, mode in ((0o022, 0o644), (0o077, 0o600), (0o002, 0o664)):
            with self.subTest(umask=oct(umask)):
                done = self.bounded(self.source, "-o", self.out, umask=umask)
                self.assertEqual(done.returncode, 0, done.stderr)
                for ending in (".txt", ".st", ".xy"):
                    self.assertEqual(stat.S_IMODE(os.stat(self.out[:-4] + ending).st_mode), mode)
        self.assertEqual(sorted(os.listdir(self.folder.name)),
                         ["in.txt", "out.st", "out.txt", "out.xy"])


if __name__ == "__main__":
    unittest.main()
