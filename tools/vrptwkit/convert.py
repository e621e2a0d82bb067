"""Converts a benchmark file to the solvers' instance format.

    tools/convert INPUT -o OUTPUT [--from solomon|vrplib]

Reads Solomon and Gehring-Homberger text files (any size) and VRPLIB files of type
CVRPTW; the kind is found from the content unless --from names it. Writes OUTPUT
(header "R V 1", one record per customer with one window pair, the R x R
travel-time matrix, the V capacities) and two side files beside it, named after
OUTPUT without its extension: NAME.xy (node x y, one line a node, for plots) and
NAME.st (the service time of the customers, to pass as -ST; the instance format
has one service time per run).

Travel times are the Euclidean distances of the coordinates, unrounded, written
with 6 decimals (VRPLIB's EUC_2D is read the same way, not rounded to integers,
so that both copies of an instance convert to the same file); an EXPLICIT
FULL_MATRIX is copied as given. The depot becomes node 0, the other nodes follow
in file order. A file whose customers have different service times is refused.
Errors name the file and the line; exit status 1.
"""
import argparse
import math
import os
import re
import sys
import tempfile

PRECISION = 6  # decimals of the travel times computed from coordinates


class ConvertError(Exception):
    """A malformed or unsupported input; the message names the line."""


class Instance:
    """What the instance format needs, depot first."""

    def __init__(self, name, vehicles, capacity, coords, demands, windows, services,
                 matrix=None):
        self.name = name
        self.vehicles = vehicles  # fleet size
        self.capacity = capacity  # one capacity for every vehicle
        self.coords = coords      # per node (x, y), or None without coordinates
        self.demands = demands    # per node, whole units
        self.windows = windows    # per node (ready, due)
        self.services = services  # per node service time (the depot's is ignored)
        self.matrix = matrix      # explicit travel times, or None to compute them


def number_text(value):
    """A value as the instance file shows it: whole numbers without a point."""
    if float(value).is_integer():
        return str(int(value))
    return repr(float(value))


def parse_number(token, where, what):
    try:
        value = float(token)
    except ValueError:
        raise ConvertError(f"{where}: {what} '{token}' is not a number") from None
    if not math.isfinite(value):
        raise ConvertError(f"{where}: {what} '{token}' is not a finite number")
    return value


def parse_whole(token, where, what):
    value = parse_number(token, where, what)
    if not value.is_integer():
        raise ConvertError(f"{where}: {what} '{token}' is not a whole number")
    return int(value)


# ---------------------------------------------------------------- Solomon

def read_solomon(lines, path):
    """Solomon's layout: name, VEHICLE / NUMBER CAPACITY, CUSTOMER table of seven columns."""
    name = None
    vehicles = capacity = None
    rows = []
    state = "name"
    for number, raw in enumerate(lines, 1):
        where = f"{path}:{number}"
        words = raw.split()
        if not words:
            continue
        upper = raw.strip().upper()
        if state == "name":
            name = raw.strip()
            state = "vehicle-keyword"
        elif state == "vehicle-keyword":
            if upper != "VEHICLE":
                raise ConvertError(f"{where}: expected the line VEHICLE, found '{raw.strip()}'")
            state = "vehicle-header"
        elif state == "vehicle-header":
            if not upper.startswith("NUMBER"):
                raise ConvertError(f"{where}: expected the header NUMBER CAPACITY")
            state = "vehicle-values"
        elif state == "vehicle-values":
            if len(words) != 2:
                raise ConvertError(f"{where}: expected two numbers, the fleet size and "
                                   f"the capacity, found {len(words)} fields")
            vehicles = parse_whole(words[0], where, "fleet size")
            capacity = parse_whole(words[1], where, "capacity")
            if vehicles < 1 or capacity < 1:
                raise ConvertError(f"{where}: fleet size and capacity must be positive")
            state = "customer-keyword"
        elif state == "customer-keyword":
            if upper != "CUSTOMER":
                raise ConvertError(f"{where}: expected the line CUSTOMER, found '{raw.strip()}'")
            state = "customer-header"
        elif state == "customer-header":
            if not upper.startswith("CUST"):
                raise ConvertError(f"{where}: expected the column header CUST NO. XCOORD. ...")
            state = "rows"
        else:
            if len(words) != 7:
                raise ConvertError(f"{where}: expected 7 fields (number, x, y, demand, ready "
                                   f"time, due date, service time), found {len(words)}")
            customer = parse_whole(words[0], where, "customer number")
            if customer != len(rows):
                raise ConvertError(f"{where}: customer number {customer}, expected {len(rows)} "
                                   "(records 0, 1, 2, ... in order, the depot first)")
            rows.append((where, words))
    if state != "rows" or not rows:
        missing = {"name": "the instance name", "vehicle-keyword": "the VEHICLE section",
                   "vehicle-header": "the VEHICLE section", "vehicle-values": "the fleet size",
                   "customer-keyword": "the CUSTOMER section",
                   "customer-header": "the CUSTOMER table", "rows": "any customer record"}[state]
        raise ConvertError(f"{path}: the file ends before {missing}")

    coords, demands, windows, services = [], [], [], []
    for where, words in rows:
        x = parse_number(words[1], where, "x coordinate")
        y = parse_number(words[2], where, "y coordinate")
        coords.append((x, y))
        demands.append(parse_whole(words[3], where, "demand"))
        windows.append((parse_number(words[4], where, "ready time"),
                        parse_number(words[5], where, "due date")))
        services.append((where, parse_number(words[6], where, "service time")))
    return Instance(name, vehicles, capacity, coords, demands, windows, services)


# ---------------------------------------------------------------- VRPLIB

SECTION = re.compile(r"^([A-Z_]+_SECTION)\s*:?\s*$")
SPECIFICATION = re.compile(r"^([A-Z_]+)\s*:\s*(.*?)\s*$")


def read_vrplib(lines, path):
    """VRPLIB (CVRPTW): KEY : VALUE header entries, then sections until EOF."""
    specs = {}
    sections = {}  # name -> list of (where, words)
    current = None
    for number, raw in enumerate(lines, 1):
        where = f"{path}:{number}"
        text = raw.strip()
        if not text:
            continue
        if text == "EOF":
            break
        match = SECTION.match(text)
        if match:
            current = match.group(1)
            sections[current] = []
            continue
        match = SPECIFICATION.match(text)
        if match and not text[0].isdigit() and not text[0] == "-":
            specs[match.group(1)] = (where, match.group(2))
            current = None
            continue
        if current is None:
            raise ConvertError(f"{where}: expected a 'KEY : VALUE' line or a section name, "
                               f"found '{text}'")
        sections[current].append((where, text.split()))

    def spec(key, required=True):
        if key not in specs:
            if required:
                raise ConvertError(f"{path}: the header entry {key} is missing")
            return None, None
        return specs[key]

    where, kind = spec("TYPE")
    if kind.upper() not in ("CVRPTW", "VRPTW"):
        raise ConvertError(f"{where}: TYPE {kind}: only CVRPTW files are read")
    where, text = spec("DIMENSION")
    dimension = parse_whole(text, where, "DIMENSION")
    if dimension < 2:
        raise ConvertError(f"{where}: DIMENSION must be at least 2")
    where, text = spec("CAPACITY")
    capacity = parse_whole(text, where, "CAPACITY")
    where, text = spec("VEHICLES", required=False)
    vehicles = parse_whole(text, where, "VEHICLES") if text is not None else dimension - 1
    name = spec("NAME", required=False)[1] or os.path.splitext(os.path.basename(path))[0]

    def table(section, columns, required=True):
        """Per node id (1 to DIMENSION) the values of a section's rows."""
        if section not in sections:
            if required:
                raise ConvertError(f"{path}: the section {section} is missing")
            return None
        values = {}
        for where, words in sections[section]:
            if len(words) != columns + 1:
                raise ConvertError(f"{where}: {section} expects {columns + 1} fields a line, "
                                   f"found {len(words)}")
            node = parse_whole(words[0], where, "node number")
            if not 1 <= node <= dimension:
                raise ConvertError(f"{where}: node {node} outside 1 to {dimension}")
            if node in values:
                raise ConvertError(f"{where}: node {node} given twice in {section}")
            values[node] = (where, words[1:])
        missing = [k for k in range(1, dimension + 1) if k not in values]
        if missing:
            raise ConvertError(f"{path}: {section} has no line for node {missing[0]}")
        return values

    depot_rows = sections.get("DEPOT_SECTION", [(None, ["1"]), (None, ["-1"])])
    depots = [parse_whole(w[0], where or path, "depot") for where, w in depot_rows]
    depots = [d for d in depots if d != -1]
    if len(depots) != 1:
        raise ConvertError(f"{path}: DEPOT_SECTION must name exactly one depot, "
                           f"found {len(depots)}")
    depot = depots[0]
    order = [depot] + [k for k in range(1, dimension + 1) if k != depot]

    where, weight_type = spec("EDGE_WEIGHT_TYPE")
    coords = None
    matrix = None
    coord_table = table("NODE_COORD_SECTION", 2, required=weight_type.upper() == "EUC_2D")
    if coord_table:
        coords = [tuple(parse_number(t, w, "coordinate") for t in coord_table[k][1])
                  for k in order for w in [coord_table[k][0]]]
    if weight_type.upper() == "EXPLICIT":
        fwhere, weight_format = spec("EDGE_WEIGHT_FORMAT")
        if weight_format.upper() != "FULL_MATRIX":
            raise ConvertError(f"{fwhere}: EDGE_WEIGHT_FORMAT {weight_format}: only "
                               "FULL_MATRIX is read")
        if "EDGE_WEIGHT_SECTION" not in sections:
            raise ConvertError(f"{path}: the section EDGE_WEIGHT_SECTION is missing")
        values = [parse_number(t, w, "edge weight")
                  for w, words in sections["EDGE_WEIGHT_SECTION"] for t in words]
        if len(values) != dimension * dimension:
            raise ConvertError(f"{path}: EDGE_WEIGHT_SECTION holds {len(values)} values, a full "
                               f"matrix of DIMENSION {dimension} has {dimension * dimension}")
        full = [values[i * dimension:(i + 1) * dimension] for i in range(dimension)]
        matrix = [[full[a - 1][b - 1] for b in order] for a in order]
    elif weight_type.upper() != "EUC_2D":
        raise ConvertError(f"{where}: EDGE_WEIGHT_TYPE {weight_type}: only EUC_2D and "
                           "EXPLICIT are read")

    demand_table = table("DEMAND_SECTION", 1)
    demands = [parse_whole(demand_table[k][1][0], demand_table[k][0], "demand") for k in order]
    window_table = table("TIME_WINDOW_SECTION", 2)
    windows = [tuple(parse_number(t, window_table[k][0], "time window")
                     for t in window_table[k][1]) for k in order]
    service_table = table("SERVICE_TIME_SECTION", 1, required=False)
    if service_table:
        services = [(service_table[k][0],
                     parse_number(service_table[k][1][0], service_table[k][0], "service time"))
                    for k in order]
    else:
        swhere, text = spec("SERVICE_TIME", required=False)
        value = parse_number(text, swhere, "SERVICE_TIME") if text is not None else 0.0
        services = [(swhere or path, value)] * dimension
    return Instance(name, vehicles, capacity, coords, demands, windows, services, matrix)


# ---------------------------------------------------------------- output

def detect(lines, path):
    for raw in lines:
        text = raw.strip().upper()
        if not text:
            continue
        if re.match(r"^(NAME|TYPE|COMMENT|DIMENSION)\s*:", text):
            return "vrplib"
        break
    if any(raw.strip().upper() == "VEHICLE" for raw in lines) and \
            any(raw.strip().upper() == "CUSTOMER" for raw in lines):
        return "solomon"
    raise ConvertError(f"{path}: neither a Solomon file (VEHICLE and CUSTOMER sections) nor a "
                       "VRPLIB file (KEY : VALUE header entries); name the kind with --from")


def service_time(instance):
    """The one service time of the customers; the depot's is not part of the model."""
    customers = instance.services[1:]
    if not customers:
        return 0.0
    first_where, first = customers[0]
    for where, value in customers:
        if value != first:
            raise ConvertError(f"{where}: service time {number_text(value)} differs from "
                               f"{number_text(first)} ({first_where}); the instance format has "
                               "one service time for all customers")
    return first


def travel_times(instance):
    if instance.matrix is not None:
        return [[number_text(v) for v in row] for row in instance.matrix]
    return [[f"{math.hypot(xa - xb, ya - yb):.{PRECISION}f}" for (xb, yb) in instance.coords]
            for (xa, ya) in instance.coords]


def instance_text(instance):
    records = len(instance.demands)
    lines = [f"{records} {instance.vehicles} 1"]
    for k in range(records):
        ready, due = instance.windows[k]
        visits = 0 if k == 0 else 1
        demand = 0 if k == 0 else instance.demands[k]
        lines.append(f"{k} {demand} 0 {visits}  {number_text(ready)} {number_text(due)}")
    lines.extend(" ".join(row) for row in travel_times(instance))
    lines.append(" ".join([str(instance.capacity)] * instance.vehicles))
    return "\n".join(lines) + "\n"


def write_atomically(path, text):
    """Writes through a temporary file beside path, so a full disk leaves no half file."""
    folder = os.path.dirname(os.path.abspath(path))
    handle, temporary = tempfile.mkstemp(dir=folder, prefix=".convert-")
    try:
        with os.fdopen(handle, "w") as out:
            out.write(text)
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise


def side_files(output):
    stem = os.path.splitext(output)[0]
    return stem + ".xy", stem + ".st"


def convert(input_path, output_path, kind=None):
    """Converts one file; returns the service time. Raises ConvertError or OSError."""
    with open(input_path, encoding="utf-8", errors="replace") as source:
        lines = source.read().splitlines()
    kind = kind or detect(lines, input_path)
    instance = (read_solomon if kind == "solomon" else read_vrplib)(lines, input_path)
    if instance.demands[0] != 0:
        raise ConvertError(f"{input_path}: the depot has demand {instance.demands[0]}; "
                           "expected 0")
    service = service_time(instance)
    xy_path, st_path = side_files(output_path)
    write_atomically(output_path, instance_text(instance))
    if instance.coords is not None:
        write_atomically(xy_path, "".join(f"{k} {number_text(x)} {number_text(y)}\n"
                                          for k, (x, y) in enumerate(instance.coords)))
    write_atomically(st_path, number_text(service) + "\n")
    return service


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="convert", description="\n\n".join(__doc__.split("\n\n")[2:]),
        epilog="Travel times: Euclidean distances, unrounded, with 6 decimals; the service "
               "time goes to the side file NAME.st.",
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("input", help="a Solomon / Gehring-Homberger or VRPLIB (CVRPTW) file")
    parser.add_argument("-o", "--output", required=True, help="the instance file to write")
    parser.add_argument("--from", dest="kind", choices=["solomon", "vrplib"],
                        help="the input's kind (found from the content without it)")
    args = parser.parse_args(argv)
    try:
        convert(args.input, args.output, args.kind)
    except ConvertError as error:
        print(f"convert: {error}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"convert: {error.filename or args.input}: {error.strerror}", file=sys.stderr)
        return 1
    return 0


