"""VRPLIB solution files from the programs' solution text, and back.

    Route #1: 1 2
    Route #2: 3 4
    Cost 190.000000

One line per route with its customers' nodes in order, the depot left out; a
customer's first visit is its own number, its further visits the nodes R, R+1, ...
that the instance model gives them (docs/model.md). "Cost" is the travelled
distance, the figure CVRPLIB's solution files give. check_solution reads these
files as it reads a program's output.
"""
import os

from . import convert

HEADER = "#sequence of "
NAME = "vrplib.sol"  # written beside a run's -sol file


def routes_of(text):
    """The routes of a "#sequence of" solution text (or a bare sequence), or None."""
    lines = [line for line in text.splitlines() if line.strip()]
    if not lines:
        return None
    headers = [k for k, line in enumerate(lines) if line.startswith(HEADER)]
    words = " ".join(lines[headers[-1] + 1:headers[-1] + 2] if headers else lines).split()
    try:
        nodes = [int(word) for word in words]
    except ValueError:
        return None
    if not nodes:
        return None
    if nodes[0] != 0:
        nodes.insert(0, 0)
    routes, current = [], []
    for node in nodes[1:]:
        if node == 0:
            routes.append(current)
            current = []
        else:
            current.append(node)
    return routes + [current]


def sequence_of(routes):
    """The node sequence of the programs ("0 1 2 0 3 4") for routes."""
    nodes = [0]
    for k, route in enumerate(routes):
        if k:
            nodes.append(0)
        nodes.extend(route)
    return nodes


def text(routes, cost=None):
    lines = [f"Route #{k}: " + " ".join(str(n) for n in route)
             for k, route in enumerate(routes, 1)]
    if cost not in (None, ""):
        lines.append(f"Cost {cost}")
    return "\n".join(lines) + "\n"


def parse(text_in):
    """(routes, cost text or None) of a VRPLIB solution; ValueError on a malformed line."""
    routes, cost = [], None
    for number, line in enumerate(text_in.splitlines(), 1):
        words = line.split()
        if not words:
            continue
        if line.startswith("Route #"):
            label, _, rest = line.partition(":")
            if label != f"Route #{len(routes) + 1}":
                raise ValueError(f"line {number}: expected \"Route #{len(routes) + 1}:\"")
            routes.append([int(w) for w in rest.split()])
        elif words[0].rstrip(":").lower() == "cost" and len(words) == 2:
            cost = words[1]
    return routes, cost


def write_beside(sol_path, cost=None):
    """Writes vrplib.sol beside a run's -sol file; removes a stale one when the run
    left no solution. Returns the path written, or None."""
    target = os.path.join(os.path.dirname(sol_path), NAME)
    try:
        with open(sol_path, encoding="utf-8", errors="replace") as source:
            routes = routes_of(source.read())
    except OSError:
        routes = None
    if routes is None:
        if os.path.exists(target):
            os.unlink(target)
        return None
    convert.write_atomically(target, text(routes, cost))
    return target
