"""The JSON instance format: read with validation, and written back.

The structure is checked against docs/instance.schema.json by a small interpreter
of the keywords that schema uses (type, properties, required,
additionalProperties, items, minItems, maxItems, minimum, maximum, $ref), so that
every message names the JSON path and what was expected there; the checks the
schema cannot state (a vehicle that exists, the matrix's size, coordinates on
every node) follow, in the same form.
"""
import json
import os

from . import convert

SCHEMA_PATH = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.realpath(__file__)))), "docs", "instance.schema.json")
TYPE_NAMES = {"object": "an object", "array": "an array", "integer": "a whole number",
              "number": "a number", "string": "a string"}


def load_schema():
    with open(SCHEMA_PATH, encoding="utf-8") as source:
        return json.load(source)


def shown(value):
    text = json.dumps(value)
    return text if len(text) <= 40 else text[:37] + "..."


def is_type(value, name):
    if name == "object":
        return isinstance(value, dict)
    if name == "array":
        return isinstance(value, list)
    if name == "string":
        return isinstance(value, str)
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return False
    return name == "number" or isinstance(value, int) or value.is_integer()


def schema_errors(value, schema, root, path="$"):
    """The first violation of schema by value, as 'PATH: expected ...', or None."""
    if "$ref" in schema:
        target = root
        for part in schema["$ref"].lstrip("#/").split("/"):
            target = target[part]
        schema = {**target, **{k: v for k, v in schema.items() if k != "$ref"}}
    wanted = schema.get("type")
    if wanted and not is_type(value, wanted):
        return f"{path}: expected {TYPE_NAMES[wanted]}, found {shown(value)}"
    if isinstance(value, dict):
        for key in schema.get("required", []):
            if key not in value:
                return f"{path}: expected the member \"{key}\""
        properties = schema.get("properties", {})
        for key, item in value.items():
            if key not in properties:
                if schema.get("additionalProperties", True) is False:
                    known = ", ".join(properties)
                    return f"{path}.{key}: not a member of this object (known: {known})"
                continue
            error = schema_errors(item, properties[key], root, f"{path}.{key}")
            if error:
                return error
    elif isinstance(value, list):
        if len(value) < schema.get("minItems", 0):
            return f"{path}: expected at least {schema['minItems']} item(s), found {len(value)}"
        if "maxItems" in schema and len(value) > schema["maxItems"]:
            return f"{path}: expected at most {schema['maxItems']} items, found {len(value)}"
        for k, item in enumerate(value):
            error = schema_errors(item, schema.get("items", {}), root, f"{path}[{k}]")
            if error:
                return error
    elif is_type(value, "number"):
        if "minimum" in schema and value < schema["minimum"]:
            return f"{path}: expected a value of at least {schema['minimum']}, found {shown(value)}"
        if "maximum" in schema and value > schema["maximum"]:
            return f"{path}: expected a value of at most {schema['maximum']}, found {shown(value)}"
    return None


def refuse_constant(name):
    raise ValueError(f"{name} is not a JSON number")


def parse(text, path):
    """The document, refused with the line for malformed JSON."""
    try:
        return json.loads(text, parse_constant=refuse_constant)
    except json.JSONDecodeError as error:
        raise convert.ConvertError(f"{path}:{error.lineno}: not valid JSON: {error.msg}") from None
    except ValueError as error:  # NaN, Infinity, a number of too many digits
        raise convert.ConvertError(f"{path}: not valid JSON: {error}") from None
    except RecursionError:
        raise convert.ConvertError(f"{path}: nested too deeply") from None


def read(text, path):
    """A convert.Instance from a JSON instance; ConvertError names the JSON path."""
    data = parse(text, path)
    error = schema_errors(data, load_schema(), load_schema())
    if error:
        raise convert.ConvertError(f"{path}: {error}")

    def fail(where, what):
        raise convert.ConvertError(f"{path}: {where}: {what}")

    customers = data["customers"]
    nodes = [data["depot"]] + customers
    vehicles = [v["capacity"] for v in data["vehicles"]]
    for k, customer in enumerate(customers):
        if customer.get("vehicle", 0) > len(vehicles):
            fail(f"$.customers[{k}].vehicle", f"expected 0 or a vehicle from 1 to "
                 f"{len(vehicles)}, found {customer['vehicle']}")
    matrix = data.get("travel_times")
    if matrix is not None:
        if len(matrix) != len(nodes):
            fail("$.travel_times", f"expected {len(nodes)} rows (the depot and "
                 f"{len(customers)} customers), found {len(matrix)}")
        for a, row in enumerate(matrix):
            if len(row) != len(nodes):
                fail(f"$.travel_times[{a}]", f"expected {len(nodes)} travel times, "
                     f"found {len(row)}")
        matrix = [[float(t) for t in row] for row in matrix]
    with_coordinates = ["coordinates" in node for node in nodes]
    if matrix is None and not all(with_coordinates):
        missing = with_coordinates.index(False)
        fail(member(missing, "coordinates"), "expected [x, y] (without \"travel_times\" every "
             "node needs coordinates)")
    coords = None
    if all(with_coordinates):
        coords = [tuple(float(c) for c in node["coordinates"]) for node in nodes]
    windows = [[(float(s), float(e)) for s, e in node["windows"]] for node in nodes]
    fields = {"demand": "demand", "window": "windows", "vehicle": "vehicle",
              "visits": "visits", "coordinates": "coordinates", "travel": "coordinates"}

    def where(node, field):
        if field == "travel" and matrix is not None:
            return f"{path}: $.travel_times[{node}]"
        return f"{path}: {member(node, fields[field])}"

    return convert.Instance(
        data.get("name", os.path.splitext(os.path.basename(path))[0]), vehicles,
        [0] + [c["demand"] for c in customers], windows, float(data["service_time"]),
        coords, matrix, [0] + [c.get("vehicle", 0) for c in customers],
        [0] + [c.get("visits", 1) for c in customers], data.get("route_duration"), where)


def member(node, field):
    return f"$.depot.{field}" if node == 0 else f"$.customers[{node - 1}].{field}"


def number(value):
    """A JSON number: whole values without a point."""
    value = float(value)
    if value.is_integer() and abs(value) < 2**53:
        return int(value)
    return value


def text(instance, travel):
    """The canonical JSON form: one member a line, a customer or a matrix row a line."""
    def one(value):
        return json.dumps(value, separators=(", ", ": "))

    def node(k):
        entry = {}
        if k > 0:
            entry["demand"] = instance.demands[k]
            if instance.vehicles[k]:
                entry["vehicle"] = instance.vehicles[k]
            entry["visits"] = instance.visits[k]
        entry["windows"] = [[number(s), number(e)] for s, e in instance.windows[k]]
        if instance.coords is not None:
            entry["coordinates"] = [number(c) for c in instance.coords[k]]
        return entry

    lines = ["{", f"  \"name\": {one(instance.name)},",
             f"  \"service_time\": {one(number(instance.service))},"]
    if instance.duration is not None:
        lines.append(f"  \"route_duration\": {instance.duration},")
    lines.append("  \"vehicles\": [" + ", ".join(one({"capacity": c})
                                                 for c in instance.capacities) + "],")
    lines.append(f"  \"depot\": {one(node(0))},")
    lines.append("  \"customers\": [")
    count = len(instance.demands)
    lines.extend(f"    {one(node(k))}" + ("," if k < count - 1 else "") for k in range(1, count))
    lines.append("  ],")
    lines.append("  \"travel_times\": [")
    lines.extend("    " + one([number(float(t)) for t in row]) + ("," if a < count - 1 else "")
                 for a, row in enumerate(travel))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"

