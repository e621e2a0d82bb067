"""An experiment plan: instances x programs x seeds x option sets, expanded to runs.

A plan comes from the command line, from a plan file (JSON), or both:

    {"instances": ["data/solomon/R101.txt"], "programs": ["acs", "ts"],
     "seeds": [1, 2], "options": ["-t 2"]}

"options" is a list of option sets for every program, or an object mapping a
program to its own list ({"ts": ["-t 2 -pnt 3"], "acs": ["-t 2"]}). A set may be
named, NAME=OPTIONS ("tuned=-t 2 -rho 0.2"); the name stands for the set in rows,
tables and legends. Command-line values are added to the file's. Instances in
another format than the solvers' are converted into the results folder.

An instance is known by its name (the file name without extension) and its
content: each run records a hash of the file the solvers read, so a resumed
plan runs again what was made on other content. Two different files with one
name are refused, since the name identifies the instance in every table.
"""
import hashlib
import json
import os
import re
import shlex
import tempfile
from dataclasses import asdict, dataclass, fields

from . import convert, rows

PROGRAMS = ("acs", "mmas", "ts", "ils", "nearest")

COMMON_OPTIONS = {"-n", "-r", "-ST", "-d", "-ls", "-t", "-c1", "-c2", "-c3",
                  "-cc1", "-cc2", "-cc3", "-v", "-maxduration"}
COLONY_OPTIONS = {"-colonysize", "-alpha", "-beta", "-nu", "-rho", "-Q", "-NN", "-L",
                  "-tau0", "-psi", "-lsx", "-lsk"}
PROGRAM_OPTIONS = {
    "acs": COMMON_OPTIONS | COLONY_OPTIONS | {"-expl"},
    "mmas": COMMON_OPTIONS | COLONY_OPTIONS,
    "ts": COMMON_OPTIONS | {"-pnt", "-pt", "-p1", "-lsx", "-lsk"},
    "ils": COMMON_OPTIONS | {"-init", "-lsk", "-elim", "-ruin", "-accept"},
    "nearest": COMMON_OPTIONS,
}
# Set by the runner for every run.
RUNNER_OPTIONS = {"-i": "the instance", "-o": "the output file", "-s": "the seed",
                  "-sol": "the solution file"}


class PlanError(Exception):
    """A plan that cannot run: the message names what is wrong."""


@dataclass
class Run:
    """One run of the plan, with everything a worker needs."""
    key: str        # unique name: instance.program.sSEED.oHASH
    instance: str   # the instance's name (file name without extension)
    path: str       # the instance file in the solvers' format, absolute
    service: str    # the -ST value
    xy: str         # the coordinates side file, or "" without one
    program: str
    seed: int
    options: str    # the option set as given
    name: str = ""           # the option set's name, "" for an unnamed set
    instance_hash: str = ""  # sha256 (first 16 hex digits) of the file at path
    duration: str = ""       # the instance's route-duration limit (NAME.duration), or ""

    @property
    def label(self):
        """The option set as tables and legends show it."""
        return set_label(self.name, self.options)

    @property
    def config(self):
        """The configuration the run belongs to: program and option set."""
        return f"{self.program} {self.label}"


def parse_seeds(text):
    """'1,2,5-8' -> [1, 2, 5, 6, 7, 8]."""
    seeds = []
    for part in str(text).split(","):
        part = part.strip()
        if not part:
            continue
        try:
            if "-" in part[1:]:
                low, high = part.split("-", 1) if part[0] != "-" else (part, part)
                seeds.extend(range(int(low), int(high) + 1))
            else:
                seeds.append(int(part))
        except ValueError:
            raise PlanError(f"seeds: '{part}' is not a whole number or a range A-B") from None
    return seeds


SET_NAME = re.compile(r"^([A-Za-z_][A-Za-z0-9_.+]*)=(.*)$", re.DOTALL)


def split_set(text):
    """'tuned=-t 2' -> ('tuned', '-t 2'); an unnamed set '-t 2' -> ('', '-t 2')."""
    match = SET_NAME.match(str(text).strip())
    return (match.group(1), match.group(2).strip()) if match else ("", str(text).strip())


def set_label(name, options):
    return name or options or "defaults"


def file_hash(path, extra=""):
    """The first 16 hex digits of the SHA-256 of the file (and of EXTRA after it)."""
    digest = hashlib.sha256()
    with open(path, "rb") as source:
        for block in iter(lambda: source.read(1 << 20), b""):
            digest.update(block)
    if extra:
        digest.update(b"\0" + extra.encode("utf-8"))
    return digest.hexdigest()[:16]


def converted_hash(path):
    """The hash of what the solvers would read: the file itself, or its conversion
    (a VRPLIB and a Solomon copy of one instance convert to the same file)."""
    if is_instance_format(path):
        return file_hash(path)
    with tempfile.TemporaryDirectory() as folder:
        target = os.path.join(folder, "instance.txt")
        try:
            convert.convert(path, target)
        except convert.ConvertError:
            return file_hash(path)
        return file_hash(target)


def split_list(text):
    return [item.strip() for item in str(text).split(",") if item.strip()]


def check_options(program, options):
    """The option set's tokens, refused when a name is unknown to the program."""
    try:
        words = shlex.split(options)
    except ValueError as error:
        raise PlanError(f"options '{options}': {error}") from None
    if len(words) % 2:
        raise PlanError(f"options '{options}': every option needs a value "
                        "(name/value pairs)")
    for name in words[0::2]:
        if name in RUNNER_OPTIONS:
            raise PlanError(f"options '{options}': {name} is set by the runner "
                            f"({RUNNER_OPTIONS[name]})")
        if name not in PROGRAM_OPTIONS[program]:
            raise PlanError(f"options '{options}': {program} has no option {name}")
    return words


def option_value(words, name):
    values = [words[k + 1] for k in range(0, len(words), 2) if words[k] == name]
    return values[-1] if values else None


def is_instance_format(path):
    """The solvers' format starts with three whole numbers: R V W."""
    with open(path, encoding="utf-8", errors="replace") as source:
        for line in source:
            words = line.split()
            if words:
                return len(words) >= 3 and all(w.isdigit() for w in words[:3])
    return False


def read_text(path):
    with open(path, encoding="utf-8") as source:
        return source.read().strip()


def instance_name(path):
    return os.path.splitext(os.path.basename(path))[0]


def prepare_instance(path, results):
    """(name, instance path, service time or None, xy path or "") for one input file."""
    name = instance_name(path)
    if is_instance_format(path):
        target = os.path.abspath(path)
    else:
        folder = os.path.join(results, "instances")
        os.makedirs(folder, exist_ok=True)
        target = os.path.join(os.path.abspath(folder), name + ".txt")
        try:
            convert.convert(path, target)
        except convert.ConvertError as error:
            raise PlanError(f"instance '{path}': {error}") from None
    stem = os.path.splitext(target)[0]
    service = read_text(stem + ".st") if os.path.isfile(stem + ".st") else None
    xy = stem + ".xy" if os.path.isfile(stem + ".xy") else ""
    return name, target, service, xy


def duration_of(target):
    """The route-duration limit an input gave (NAME.duration beside the converted
    file, as tools/convert writes it), or ""."""
    path = os.path.splitext(target)[0] + ".duration"
    return read_text(path) if os.path.isfile(path) else ""


def option_key(options):
    return "o" + hashlib.sha1(options.encode("utf-8")).hexdigest()[:8]


class Plan:
    """The runs of an experiment, in a fixed order: instance, program, options, seed."""

    def __init__(self, runs):
        self.runs = runs

    @staticmethod
    def read_file(path):
        try:
            with open(path, encoding="utf-8") as source:
                data = json.load(source)
        except OSError as error:
            raise PlanError(f"plan file '{path}': {error.strerror}") from None
        except json.JSONDecodeError as error:
            raise PlanError(f"plan file '{path}': line {error.lineno}: {error.msg}") from None
        if not isinstance(data, dict):
            raise PlanError(f"plan file '{path}': expected one JSON object")
        unknown = set(data) - {"instances", "programs", "seeds", "options"}
        if unknown:
            raise PlanError(f"plan file '{path}': unknown key '{sorted(unknown)[0]}' "
                            "(instances, programs, seeds, options)")
        return data

    @classmethod
    def build(cls, results, instances=(), programs=(), seeds=(), options=(), plan_file=None):
        data = cls.read_file(plan_file) if plan_file else {}
        instances = list(data.get("instances", [])) + list(instances)
        programs = list(data.get("programs", [])) + list(programs)
        seeds = [s for item in data.get("seeds", []) for s in parse_seeds(item)] + list(seeds)
        file_options = data.get("options", [])
        if plan_file:
            base = os.path.dirname(os.path.abspath(plan_file))
            instances[:len(data.get("instances", []))] = [
                os.path.join(base, p) for p in data.get("instances", [])]
        for program in programs:
            if program not in PROGRAMS:
                raise PlanError(f"unknown program '{program}' (known: {', '.join(PROGRAMS)})")
        if not instances:
            raise PlanError("no instance given")
        if not programs:
            raise PlanError("no program given (--programs)")
        if not seeds:
            raise PlanError("no seed given (--seeds)")

        def option_sets(program):
            if isinstance(file_options, dict):
                sets = list(file_options.get(program, []))
                for name in file_options:
                    if name not in PROGRAMS:
                        raise PlanError(f"plan options: unknown program '{name}'")
            else:
                sets = list(file_options)
            return (sets + list(options)) or [""]

        # One file per name: the name is the instance in every row and table.
        by_name = {}
        for path in instances:
            if not os.path.isfile(path):
                raise PlanError(f"instance '{path}': no such file")
            name = instance_name(path)
            first = by_name.setdefault(name, path)
            if os.path.realpath(first) != os.path.realpath(path):
                same = converted_hash(first) == converted_hash(path)
                raise PlanError(
                    f"two instance files are named '{name}': {first} and {path} ("
                    + ("the same content" if same else "different content")
                    + "); give each instance once, under a name of its own")
        prepared = {}
        for name, path in by_name.items():
            _, target, service, xy = prepare_instance(path, results)
            # The side files are part of the instance: a changed service time (NAME.st)
            # or limit (NAME.duration) makes another one.
            prepared[name] = (target, service, xy,
                              file_hash(target, f"{service or ''}\0{duration_of(target)}"))

        runs = []
        for name, (target, service, xy, digest) in prepared.items():
            for program in programs:
                labels = {}
                for text in option_sets(program):
                    set_name, opts = split_set(text)
                    if set_name and labels.setdefault(set_name, opts) != opts:
                        raise PlanError(f"two option sets are named '{set_name}': "
                                        f"'{labels[set_name]}' and '{opts}'")
                    words = check_options(program, opts)
                    given = option_value(words, "-ST")
                    if given is None and service is None:
                        raise PlanError(f"instance '{target}': no service time; put it in "
                                        f"{os.path.splitext(target)[0]}.st or give -ST in "
                                        "the options")
                    for seed in seeds:
                        key = f"{name}.{program}.s{seed}.{option_key(opts)}"
                        runs.append(Run(key, name, target, given or service, xy, program,
                                        seed, opts, set_name, digest, duration_of(target)))
        keys = set()
        for run in runs:
            if run.key in keys:
                raise PlanError(f"the run {run.key} is planned twice")
            keys.add(run.key)
        return cls(runs)

    def save(self, path):
        rows.write_atomically(path, json.dumps({"runs": [asdict(r) for r in self.runs]},
                                               indent=1) + "\n")

    @classmethod
    def load(cls, path):
        try:
            with open(path, encoding="utf-8") as source:
                data = json.load(source)
        except (OSError, json.JSONDecodeError) as error:
            raise PlanError(f"cannot read the plan '{path}': {error}") from None
        known = {f.name for f in fields(Run)}
        try:
            return cls([Run(**{k: v for k, v in r.items() if k in known})
                        for r in data["runs"]])
        except (KeyError, TypeError) as error:
            raise PlanError(f"the plan '{path}' is not a plan of this tool: {error}") from None
