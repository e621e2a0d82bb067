"""Converts benchmark and JSON files to the solvers' instance format, and back to JSON.

    tools/convert INPUT -o OUTPUT [--from solomon|vrplib|json|instance] [--to instance|json]

Reads Solomon and Gehring-Homberger text files (any size), VRPLIB files of type
CVRPTW, the JSON instance format (docs/instance.schema.json) and the solvers' own
format; the kind is found from the content unless --from names it. By default it
writes OUTPUT in the solvers' format and side files beside it, named after OUTPUT
without its extension: NAME.st (the service time, to pass as -ST; the instance
format has one service time per run), NAME.xy (node x y, one line a node, for
plots; only with coordinates) and NAME.duration (a route-duration limit in minutes,
only when a JSON instance gives one). --to json writes OUTPUT as a JSON instance
instead; an instance file's side files are read from beside it.

Travel times are the Euclidean distances of the coordinates, unrounded, written
with 6 decimals (VRPLIB's EUC_2D is read the same way, not rounded to integers,
so that both copies of an instance convert to the same file); an explicit matrix
is copied as given. The depot becomes node 0, the other nodes follow in file order.

Every value is checked against what the solvers can run (docs/formats.md): counts
are bounded by the file's content, times lie in 0 to 10,000,000 minutes, demands
and capacities are whole numbers within the solvers' int range, every customer
fits a vehicle and a route of its own can serve it and be back before the depot
closes. More vehicles than customers are cut to one per customer (the vehicle
count never limits the number of routes). A file whose customers have different
service times is refused. Errors name the file and the line (or the JSON path);
exit status 1. Files are written through a temporary file, with the mode the
umask gives.
"""
import argparse
import math
import os
import re
import sys

PRECISION = 6  # decimals of the travel times computed from coordinates
INT_MAX = 2**31 - 1  # demands, capacities and loads are C++ ints in the solvers
MAX_TIME = 10**7  # minutes: windows, service and travel times (about 19 years)
MIN_DURATION = 600  # the solvers' route-duration limit is never below this


class ConvertError(Exception):
    """A malformed or unsupported input; the message names the line."""


class Instance:
    """What the instance format holds, depot first (record 0).

    Per record: demand, required vehicle (0: any), visit count and the windows in
    use as (start, end) pairs, in file order. where(node, field) names the place
    of a record's field in the input for messages (field: demand, window, vehicle,
    visits, coordinates, travel)."""

    def __init__(self, name, capacities, demands, windows, service, coords=None, matrix=None,
                 vehicles=None, visits=None, duration=None, where=None):
        self.name = name
        self.capacities = capacities  # per vehicle 1 .. V
        self.demands = demands
        self.windows = windows        # per record, a list of (start, end)
        self.service = service        # one service time for every visit
        self.coords = coords          # per record (x, y), or None
        self.matrix = matrix          # explicit travel times, or None to compute them
        self.vehicles = vehicles or [0] * len(demands)
        self.visits = visits or [0] + [1] * (len(demands) - 1)
        self.duration = duration      # a route-duration limit given by the input, or None
        self.where = where or (lambda node, field: "")


def number_text(value):
    """A value as the instance file shows it: whole numbers without a point."""
    if float(value).is_integer() and abs(value) < 2**53:
        return str(int(value))
    return repr(float(value))


def parse_number(token, where, what, low=None, high=None):
    try:
        value = float(token)
    except ValueError:
        raise ConvertError(f"{where}: {what} '{token}' is not a number") from None
    if not math.isfinite(value):
        raise ConvertError(f"{where}: {what} '{token}' is not a finite number")
    check_range(value, token, where, what, low, high)
    return value


def check_range(value, token, where, what, low, high):
    if high is None and low is not None and value < low:
        raise ConvertError(f"{where}: {what} {token} is below {number_text(low)}")
    if (low is not None and value < low) or (high is not None and value > high):
        raise ConvertError(f"{where}: {what} {token} is outside {number_text(low)} to "
                           f"{number_text(high)}")


def parse_whole(token, where, what, low=None, high=None):
    value = parse_number(token, where, what)
    if not value.is_integer():
        raise ConvertError(f"{where}: {what} '{token}' is not a whole number")
    check_range(value, token, where, what, low, high)
    return int(value)


def parse_time(token, where, what):
    return parse_number(token, where, what, 0, MAX_TIME)


def fleet(vehicles, customers):
    """The fleet size written out: at most one vehicle per customer (and at least one)."""
    return max(1, min(vehicles, customers))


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
            vehicles = parse_whole(words[0], where, "fleet size", 1)
            capacity = parse_whole(words[1], where, "capacity", 1, INT_MAX)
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
        coords.append((parse_number(words[1], where, "x coordinate"),
                       parse_number(words[2], where, "y coordinate")))
        demands.append(parse_whole(words[3], where, "demand", 0, INT_MAX))
        windows.append([(parse_time(words[4], where, "ready time"),
                         parse_time(words[5], where, "due date"))])
        services.append((where, parse_time(words[6], where, "service time")))
    places = [where for where, _ in rows]
    return Instance(name, [capacity] * fleet(vehicles, len(rows) - 1), demands, windows,
                    service_time(services), coords,
                    where=lambda node, field: places[node])


# ---------------------------------------------------------------- VRPLIB

SECTION = re.compile(r"^([A-Z_]+_SECTION)\s*:?\s*$")
HEADER_ENTRY = re.compile(r"^([A-Z_]+)\s*:\s*(.*?)\s*$")


def read_vrplib(lines, path):
    """VRPLIB (CVRPTW): KEY : VALUE header entries, then sections until EOF."""
    header_entries = {}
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
        match = HEADER_ENTRY.match(text)
        if match and not text[0].isdigit() and not text[0] == "-":
            header_entries[match.group(1)] = (where, match.group(2))
            current = None
            continue
        if current is None:
            raise ConvertError(f"{where}: expected a 'KEY : VALUE' line or a section name, "
                               f"found '{text}'")
        sections[current].append((where, text.split()))

    def entry(key, required=True):
        if key not in header_entries:
            if required:
                raise ConvertError(f"{path}: the header entry {key} is missing")
            return None, None
        return header_entries[key]

    where, kind = entry("TYPE")
    if kind.upper() not in ("CVRPTW", "VRPTW"):
        raise ConvertError(f"{where}: TYPE {kind}: only CVRPTW files are read")
    where, text = entry("DIMENSION")
    # Every node needs a line of its own in DEMAND_SECTION, so the file's length
    # bounds the count before anything is built from it.
    dimension = parse_whole(text, where, "DIMENSION", 2, max(2, len(lines)))
    where, text = entry("CAPACITY")
    capacity = parse_whole(text, where, "CAPACITY", 1, INT_MAX)
    where, text = entry("VEHICLES", required=False)
    vehicles = parse_whole(text, where, "VEHICLES", 1) if text is not None else dimension - 1
    name = entry("NAME", required=False)[1] or os.path.splitext(os.path.basename(path))[0]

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
        if len(values) < dimension:
            first = next(k for k in range(1, dimension + 1) if k not in values)
            raise ConvertError(f"{path}: {section} has no line for node {first}")
        return values

    depot_rows = sections.get("DEPOT_SECTION", [(path, ["1"]), (path, ["-1"])])
    depots = []
    for where, words in depot_rows:
        for token in words:
            depot = parse_whole(token, where, "depot")
            if depot == -1:
                break
            if not 1 <= depot <= dimension:
                raise ConvertError(f"{where}: depot {depot} outside 1 to {dimension}")
            depots.append(depot)
    if len(depots) != 1:
        raise ConvertError(f"{path}: DEPOT_SECTION must name exactly one depot, "
                           f"found {len(depots)}")
    depot = depots[0]
    order = [depot] + [k for k in range(1, dimension + 1) if k != depot]

    where, weight_type = entry("EDGE_WEIGHT_TYPE")
    coords = None
    matrix = None
    coord_table = table("NODE_COORD_SECTION", 2, required=weight_type.upper() == "EUC_2D")
    if coord_table:
        coords = [tuple(parse_number(t, coord_table[k][0], "coordinate")
                        for t in coord_table[k][1]) for k in order]
    if weight_type.upper() == "EXPLICIT":
        fwhere, weight_format = entry("EDGE_WEIGHT_FORMAT")
        if weight_format.upper() != "FULL_MATRIX":
            raise ConvertError(f"{fwhere}: EDGE_WEIGHT_FORMAT {weight_format}: only "
                               "FULL_MATRIX is read")
        if "EDGE_WEIGHT_SECTION" not in sections:
            raise ConvertError(f"{path}: the section EDGE_WEIGHT_SECTION is missing")
        values = [parse_time(t, w, "edge weight")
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
    demands = [parse_whole(demand_table[k][1][0], demand_table[k][0], "demand", 0, INT_MAX)
               for k in order]
    window_table = table("TIME_WINDOW_SECTION", 2)
    windows = [[tuple(parse_time(t, window_table[k][0], "time window")
                      for t in window_table[k][1])] for k in order]
    service_table = table("SERVICE_TIME_SECTION", 1, required=False)
    if service_table:
        services = [(service_table[k][0],
                     parse_time(service_table[k][1][0], service_table[k][0], "service time"))
                    for k in order]
    else:
        swhere, text = entry("SERVICE_TIME", required=False)
        value = parse_time(text, swhere, "SERVICE_TIME") if text is not None else 0.0
        services = [(swhere or path, value)] * dimension

    def where(node, field):
        if field == "demand":
            return demand_table[order[node]][0]
        if field == "coordinates" and coord_table:
            return coord_table[order[node]][0]
        if field == "travel":
            return f"{path}: EDGE_WEIGHT_SECTION" if matrix else coord_table[order[node]][0]
        return window_table[order[node]][0]

    return Instance(name, [capacity] * fleet(vehicles, dimension - 1), demands, windows,
                    service_time(services), coords, matrix, where=where)


# ---------------------------------------------------------------- the solvers' format

def read_instance_format(lines, path):
    """The solvers' format (R V W, the records, the matrix, the capacities), with the
    side files NAME.st, NAME.xy and NAME.duration beside it when they exist."""
    tokens = []  # (token, line)
    for number, raw in enumerate(lines, 1):
        tokens.extend((word, number) for word in raw.split())
    position = [0]

    def take(what, whole=True, low=None, high=None):
        if position[0] >= len(tokens):
            raise ConvertError(f"{path}: the file ends where {what} was expected")
        token, line = tokens[position[0]]
        position[0] += 1
        parse = parse_whole if whole else parse_number
        return parse(token, f"{path}:{line}", what, low, high), f"{path}:{line}"

    records, _ = take("the number of records R", low=2, high=len(tokens))
    vehicle_count, _ = take("the number of vehicles V", low=1, high=len(tokens))
    pairs, _ = take("the number of window pairs W", low=1, high=len(tokens))
    demands, vehicles, visits, windows, places = [], [], [], [], []
    for i in range(records):
        number, where = take(f"the record number of customer {i}")
        if number != i:
            raise ConvertError(f"{where}: record {i} is numbered {number}; records must be "
                               "numbered 0 to R - 1 in order")
        places.append(where)
        demands.append(take(f"the demand of customer {i}", low=0, high=INT_MAX)[0])
        vehicles.append(take(f"the required vehicle of customer {i}", low=0,
                             high=vehicle_count)[0])
        visits.append(take(f"the visit count of customer {i}", low=0 if i == 0 else 1,
                           high=0 if i == 0 else INT_MAX)[0])
        in_use, absent = [], False
        for pair in range(pairs):
            start, where = take(f"the start of window {pair + 1} of customer {i}", False,
                                0, MAX_TIME)
            end, _ = take(f"the end of window {pair + 1} of customer {i}", False, 0, MAX_TIME)
            if end == 0:
                absent = True
            elif absent:
                raise ConvertError(f"{where}: window {pair + 1} of customer {i} follows an "
                                   "absent one (end 0); the windows in use must come first")
            else:
                in_use.append((start, end))
        windows.append(in_use)
    matrix = [[take(f"the travel time from customer {a} to {b}", False, 0, MAX_TIME)[0]
               for b in range(records)] for a in range(records)]
    capacities = [take(f"the capacity of vehicle {k}", low=1, high=INT_MAX)[0]
                  for k in range(1, vehicle_count + 1)]

    stem = os.path.splitext(path)[0]
    service = parse_time(read_side(stem + ".st", "0"), stem + ".st", "service time")
    duration = read_side(stem + ".duration", None)
    if duration is not None:
        duration = parse_whole(duration, stem + ".duration", "route duration", 1, INT_MAX)
    coords = None
    if os.path.isfile(stem + ".xy"):
        coords = read_xy(stem + ".xy", records)
    name = os.path.splitext(os.path.basename(path))[0]
    return Instance(name, capacities, demands, windows, service, coords, matrix, vehicles,
                    visits, duration, where=lambda node, field: places[node])


def read_side(path, default):
    if not os.path.isfile(path):
        return default
    with open(path, encoding="utf-8", errors="replace") as source:
        return source.read(100).strip()


def read_xy(path, records):
    with open(path, encoding="utf-8", errors="replace") as source:
        lines = [line.split() for line in source.read().splitlines() if line.strip()]
    if len(lines) != records:
        raise ConvertError(f"{path}: {len(lines)} lines, expected one per record ({records})")
    coords = []
    for k, words in enumerate(lines):
        where = f"{path}:{k + 1}"
        if len(words) != 3 or parse_whole(words[0], where, "node number") != k:
            raise ConvertError(f"{where}: expected '{k} X Y'")
        coords.append((parse_number(words[1], where, "x"), parse_number(words[2], where, "y")))
    return coords


# ---------------------------------------------------------------- checks and output

def detect(lines, path):
    for raw in lines:
        text = raw.strip().upper()
        if not text:
            continue
        if text.startswith("{"):
            return "json"
        if re.match(r"^(NAME|TYPE|COMMENT|DIMENSION)\s*:", text):
            return "vrplib"
        words = text.split()
        if len(words) >= 3 and all(w.isdigit() for w in words[:3]):
            return "instance"
        break
    if any(raw.strip().upper() == "VEHICLE" for raw in lines) and \
            any(raw.strip().upper() == "CUSTOMER" for raw in lines):
        return "solomon"
    raise ConvertError(f"{path}: neither a Solomon file (VEHICLE and CUSTOMER sections), a "
                       "VRPLIB file (KEY : VALUE header entries), a JSON instance nor an "
                       "instance file; name the kind with --from")


def service_time(services):
    """The one service time of the customers; the depot's is not part of the model."""
    customers = services[1:]
    if not customers:
        return 0.0
    first_where, first = customers[0]
    for where, value in customers:
        if value != first:
            raise ConvertError(f"{where}: service time {number_text(value)} differs from "
                               f"{number_text(first)} ({first_where}); the instance format has "
                               "one service time for all customers")
    return first


def travel_texts(instance):
    """The matrix as written: an explicit one as given, else the distances with 6 decimals."""
    if instance.matrix is not None:
        return [[number_text(v) for v in row] for row in instance.matrix]
    texts = []
    for a, (xa, ya) in enumerate(instance.coords):
        row = []
        for (xb, yb) in instance.coords:
            distance = math.hypot(xa - xb, ya - yb)
            if not distance <= MAX_TIME:
                raise ConvertError(f"{instance.where(a, 'coordinates')}: the coordinates give "
                                   f"a travel time of {distance:g}, above {MAX_TIME} minutes")
            row.append(f"{distance:.{PRECISION}f}")
        texts.append(row)
    return texts


def check(instance, travel):
    """Refuses what the solvers cannot run: a customer that no route can serve."""
    where = instance.where
    if len(instance.demands) < 2:
        raise ConvertError(f"{where(0, 'demand')}: the instance has no customer")
    if instance.demands[0] != 0:
        raise ConvertError(f"{where(0, 'demand')}: the depot has demand "
                           f"{instance.demands[0]}; expected 0")
    for k, pairs in enumerate(instance.windows):
        for start, end in pairs:
            if end <= 0 or start > end:
                raise ConvertError(f"{where(k, 'window')}: time window [{number_text(start)}, "
                                   f"{number_text(end)}] of {node_name(k)}: expected "
                                   "0 <= start <= end, end > 0")
    if not instance.windows[0]:
        raise ConvertError(f"{where(0, 'window')}: the depot has no time window (its first "
                           "window's end is the planning horizon)")
    total = sum(d * v for d, v in zip(instance.demands, instance.visits))
    if total > INT_MAX:
        raise ConvertError(f"{where(0, 'demand')}: the demands of all visits add up to {total}, "
                           f"above {INT_MAX}, the largest load the solvers hold")
    capacities = instance.capacities
    for k in range(1, len(instance.demands)):
        vehicle = instance.vehicles[k]
        room = capacities[vehicle - 1] if vehicle else capacities[0]
        if instance.demands[k] > room:
            owner = f"vehicle {vehicle}" if vehicle else \
                "vehicle 1 (a customer that requires no vehicle opens a route held to it)"
            raise ConvertError(f"{where(k, 'demand')}: demand {instance.demands[k]} of "
                               f"{node_name(k)} is above the capacity {room} of {owner}")
        check_visit_windows(instance, k)

    # A route of its own must serve every visit: it leaves the depot in time to be
    # at the visit's first window (or at once), serves it and is back strictly
    # before the depot closes, within the route-duration limit.
    matrix = [[float(t) for t in row] for row in travel]
    horizon = instance.windows[0][0][1]
    largest = max(max(row) for row in matrix)
    duration = instance.duration or max(MIN_DURATION, math.ceil(2 * largest))
    service = instance.service
    for k in range(1, len(instance.demands)):
        for pairs in shares(instance.windows[k], instance.visits[k]):
            first = pairs[0][0] if pairs else 0.0
            start = max(first, matrix[0][k])
            back = start + service + matrix[k][0]
            length = matrix[0][k] + service + matrix[k][0] + matrix[0][0]
            if not back < horizon:
                raise ConvertError(f"{where(k, 'window')}: {node_name(k)}, served at "
                                   f"{number_text(start)} on a route of its own, is back at "
                                   f"{number_text(back)}, not before the depot closes at "
                                   f"{number_text(horizon)}")
            if length > duration:
                raise ConvertError(f"{where(k, 'window')}: a route serving only "
                                   f"{node_name(k)} lasts {number_text(length)} minutes, above "
                                   f"the route-duration limit {duration}")


def node_name(k):
    return "the depot" if k == 0 else f"customer {k}"


def shares(pairs, visits):
    """The windows of each visit: ceil(T / v) per visit in file order, the rest to the last."""
    if visits <= 1:
        return [pairs]
    each = -(-len(pairs) // visits)
    return [pairs[each * v: each * (v + 1)] if v < visits - 1 else pairs[each * v:]
            for v in range(visits)]


def check_visit_windows(instance, k):
    visits, count = instance.visits[k], len(instance.windows[k])
    if visits >= 2:
        each = -(-count // visits)
        if visits > count or each * (visits - 1) > count:
            raise ConvertError(f"{instance.where(k, 'visits')}: {node_name(k)} has {visits} "
                               f"visits but only {count} window(s) to share among them "
                               f"(ceil({count}/{visits}) = {each} per visit, the rest to the "
                               "last)")


def instance_text(instance, travel):
    width = max(1, max(len(pairs) for pairs in instance.windows))
    lines = [f"{len(instance.demands)} {len(instance.capacities)} {width}"]
    for k, pairs in enumerate(instance.windows):
        padded = list(pairs) + [(0, 0)] * (width - len(pairs))
        windows = "  ".join(f"{number_text(s)} {number_text(e)}" for s, e in padded)
        lines.append(f"{k} {instance.demands[k]} {instance.vehicles[k]} {instance.visits[k]}  "
                     f"{windows}")
    lines.extend(" ".join(row) for row in travel)
    lines.append(" ".join(str(c) for c in instance.capacities))
    return "\n".join(lines) + "\n"


def write_atomically(path, text):
    """Writes through a temporary file beside path, so a full disk leaves no half file;
    the file gets the mode the umask leaves of 0666, as any new file."""
    folder = os.path.dirname(os.path.abspath(path))
    for attempt in range(100):
        temporary = os.path.join(folder, f".convert-{os.getpid()}-{attempt}.tmp")
        try:
            handle = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o666)
            break
        except FileExistsError:
            continue
    else:
        raise ConvertError(f"{folder}: cannot create a temporary file")
    try:
        with os.fdopen(handle, "w", encoding="utf-8") as out:
            out.write(text)
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise


def side_files(output):
    stem = os.path.splitext(output)[0]
    return stem + ".xy", stem + ".st"


def read_input(input_path, kind=None):
    """The instance an input file describes, checked; (instance, travel-time texts)."""
    with open(input_path, encoding="utf-8", errors="replace") as source:
        text = source.read()
    lines = text.splitlines()
    kind = kind or detect(lines, input_path)
    if kind == "json":
        from . import json_instance
        instance = json_instance.read(text, input_path)
    else:
        reader = {"solomon": read_solomon, "vrplib": read_vrplib,
                  "instance": read_instance_format}[kind]
        instance = reader(lines, input_path)
    travel = travel_texts(instance)
    check(instance, travel)
    return instance, travel


def convert(input_path, output_path, kind=None, to="instance"):
    """Converts one file; returns the service time. Raises ConvertError or OSError."""
    instance, travel = read_input(input_path, kind)
    if to == "json":
        from . import json_instance
        write_atomically(output_path, json_instance.text(instance, travel))
        return instance.service
    xy_path, st_path = side_files(output_path)
    write_atomically(output_path, instance_text(instance, travel))
    if instance.coords is not None:
        write_atomically(xy_path, "".join(f"{k} {number_text(x)} {number_text(y)}\n"
                                          for k, (x, y) in enumerate(instance.coords)))
    write_atomically(st_path, number_text(instance.service) + "\n")
    duration_path = os.path.splitext(output_path)[0] + ".duration"
    if instance.duration is not None:
        write_atomically(duration_path, f"{instance.duration}\n")
    elif os.path.exists(duration_path):
        os.unlink(duration_path)  # an earlier conversion's limit is not this instance's
    return instance.service


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="convert", description="\n\n".join(__doc__.split("\n\n")[2:]),
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("input", help="a Solomon / Gehring-Homberger, VRPLIB (CVRPTW), JSON "
                                      "or instance file")
    parser.add_argument("-o", "--output", required=True, help="the file to write")
    parser.add_argument("--from", dest="kind", choices=["solomon", "vrplib", "json", "instance"],
                        help="the input's kind (found from the content without it)")
    parser.add_argument("--to", choices=["instance", "json"], default="instance",
                        help="the output's kind (default: the solvers' instance format)")
    args = parser.parse_args(argv)
    try:
        convert(args.input, args.output, args.kind, args.to)
    except ConvertError as error:
        print(f"convert: {error}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"convert: {error.filename or args.input}: {error.strerror}", file=sys.stderr)
        return 1
    except (MemoryError, RecursionError):
        print(f"convert: {args.input}: too large or too deeply nested to convert",
              file=sys.stderr)
        return 1
    return 0
