"""An experiment plan: instances x programs x seeds x option sets, expanded to runs.

A plan comes from the command line, from a plan file (JSON), or both:

    {"instances": ["data/solomon/R101.txt"], "programs": ["acs", "ts"],
     "seeds": [1, 2], "options": ["-t 2"]}

"options" is a list of option sets for every program, or an object mapping a
program to its own list ({"ts": ["-t 2 -pnt 3"], "acs": ["-t 2"]}). Command-line
values are added to the file's. Instances in another format than the solvers' are
converted into the results folder.
"""
import hashlib
import json
import os
import shlex
from dataclasses import asdict, dataclass

from . import convert

PROGRAMS = ("acs", "mmas", "ts", "nearest")

COMMON_OPTIONS = {"-n", "-r", "-ST", "-d", "-ls", "-t", "-c1", "-c2", "-c3",
                  "-cc1", "-cc2", "-cc3", "-v"}
COLONY_OPTIONS = {"-colonysize", "-alpha", "-beta", "-nu", "-rho", "-Q", "-NN", "-L",
                  "-tau0", "-psi"}
PROGRAM_OPTIONS = {
    "acs": COMMON_OPTIONS | COLONY_OPTIONS | {"-expl"},
    "mmas": COMMON_OPTIONS | COLONY_OPTIONS,
    "ts": COMMON_OPTIONS | {"-pnt", "-pt", "-p1"},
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


def prepare_instance(path, results):
    """(name, instance path, service time or None, xy path or "") for one input file."""
    name = os.path.splitext(os.path.basename(path))[0]
    if not os.path.isfile(path):
        raise PlanError(f"instance '{path}': no such file")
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

        prepared = {}
        for path in instances:
            name, target, service, xy = prepare_instance(path, results)
            if name in prepared and prepared[name][0] != target:
                raise PlanError(f"two instances are named '{name}': {prepared[name][0]} "
                                f"and {target}")
            prepared[name] = (target, service, xy)

        runs = []
        for name, (target, service, xy) in prepared.items():
            for program in programs:
                for opts in option_sets(program):
                    words = check_options(program, opts)
                    given = option_value(words, "-ST")
                    if given is None and service is None:
                        raise PlanError(f"instance '{target}': no service time; put it in "
                                        f"{os.path.splitext(target)[0]}.st or give -ST in "
                                        "the options")
                    for seed in seeds:
                        key = f"{name}.{program}.s{seed}.{option_key(opts)}"
                        runs.append(Run(key, name, target, given or service, xy, program,
                                        seed, opts))
        keys = set()
        for run in runs:
            if run.key in keys:
                raise PlanError(f"the run {run.key} is planned twice")
            keys.add(run.key)
        return cls(runs)

    def save(self, path):
        temporary = path + ".tmp"
        with open(temporary, "w", encoding="utf-8") as out:
            json.dump({"runs": [asdict(r) for r in self.runs]}, out, indent=1)
        os.replace(temporary, path)

    @classmethod
    def load(cls, path):
        try:
            with open(path, encoding="utf-8") as source:
                data = json.load(source)
        except (OSError, json.JSONDecodeError) as error:
            raise PlanError(f"cannot read the plan '{path}': {error}") from None
        return cls([Run(**r) for r in data["runs"]])
