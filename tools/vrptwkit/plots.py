"""Plots with matplotlib: convergence from the "best" lines of run outputs, a
route map from a solution and the coordinates side file, and a day plan (visits
per day and route) for instances whose visits spread over several days."""
import os
import re
import subprocess
import sys

BEST = re.compile(r"^best (\S+) depots (\S+) time (\S+)\s*$")
LIMIT = re.compile(r"^Time limit\t(\S+)")
EARLIEST = 1e-4  # CPU seconds: where the logarithmic time axis starts
SYSTEM_PYTHON = "/usr/bin/python3"


def has_matplotlib(python):
    try:
        return subprocess.run([python, "-c", "import matplotlib"], capture_output=True,
                              timeout=60).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def require_matplotlib(tool):
    """Imports matplotlib, or runs this command again under the system's Python 3,
    where Debian's python3-matplotlib lives, when this interpreter (a virtual
    environment, pyenv) cannot see it; or stops with the package to install."""
    try:
        import matplotlib  # noqa: F401
        return
    except ImportError:
        pass
    here = os.path.realpath(sys.executable)
    if (os.path.exists(SYSTEM_PYTHON) and os.path.realpath(SYSTEM_PYTHON) != here
            and has_matplotlib(SYSTEM_PYTHON)):
        sys.stdout.flush()
        sys.stderr.flush()
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, tool] + sys.argv[1:])
    sys.exit("experiment: plots need matplotlib; install it with: "
             "sudo apt-get install python3-matplotlib")


def pyplot():
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    return plt


def best_lines(text):
    """Per try the (time, routes, cost) of its "best" lines."""
    tries = []
    for line in text.splitlines():
        if line.startswith("begin try "):
            tries.append([])
            continue
        match = BEST.match(line)
        if match:
            if not tries:
                tries.append([])
            cost, routes, time = match.groups()
            tries[-1].append((float(time), int(routes), float(cost)))
    return [t for t in tries if t]


def time_limit(text):
    for line in text.splitlines():
        match = LIMIT.match(line)
        if match:
            try:
                return float(match.group(1))
            except ValueError:
                return None
    return None


def colour_map(plt, count):
    return plt.get_cmap("tab10" if count <= 10 else "tab20")


def convergence(runs, path, title="Convergence"):
    """runs: [(label, output text)]. Best routes and cost over CPU time, a step line
    per run (and per try when a run has several), drawn on to the time limit; the
    time axis is logarithmic, since most improvements come early."""
    plt = pyplot()
    figure, (top, bottom) = plt.subplots(2, 1, sharex=True, figsize=(8, 6))
    series = [(label, text, best_lines(text)) for label, text in runs]
    colours = colour_map(plt, sum(len(tries) for _, _, tries in series))
    count = 0
    for label, text, tries in series:
        limit = time_limit(text)
        for k, points in enumerate(tries):
            name = label if len(tries) == 1 else f"{label} try {k + 1}"
            times = [max(p[0], EARLIEST) for p in points]
            end = max(limit or 0, times[-1] * 1.05)
            colour = colours(count % 20)
            count += 1
            top.step(times + [end], [p[1] for p in points] + [points[-1][1]], where="post",
                     label=name, color=colour)
            bottom.step(times + [end], [p[2] for p in points] + [points[-1][2]], where="post",
                        label=name, color=colour)
    bottom.set_xscale("log")
    top.set_ylabel("routes")
    top.yaxis.get_major_locator().set_params(integer=True)
    bottom.set_ylabel("cost (route time, min)")
    bottom.set_xlabel("CPU seconds into the try (logarithmic)")
    top.set_title(title)
    for axes in (top, bottom):
        axes.grid(True, alpha=0.3)
    if runs:
        top.legend(fontsize="small", ncol=2)
    figure.tight_layout()
    figure.savefig(path)
    plt.close(figure)


def read_xy(path):
    coords = {}
    with open(path, encoding="utf-8") as source:
        for line in source:
            words = line.split()
            if len(words) == 3:
                coords[int(words[0])] = (float(words[1]), float(words[2]))
    return coords


def route_map(report, coords, path, title="Routes"):
    """report: the checker's JSON report of the solution; coords: per customer (x, y)."""
    plt = pyplot()
    figure, axes = plt.subplots(figsize=(7, 7))
    depot = coords[0]
    colours = colour_map(plt, len(report["routes"]))
    for k, route in enumerate(report["routes"]):
        points = [depot] + [coords[v["customer"]] for v in route["visits"]] + [depot]
        xs, ys = zip(*points)
        axes.plot(xs, ys, "-o", color=colours(k % 20), markersize=3, linewidth=1)
    axes.plot([depot[0]], [depot[1]], "ks", markersize=9, label="depot")
    axes.set_title(f"{title}: {report['depots']} routes, distance {report['distance']:.2f}")
    axes.set_aspect("equal", adjustable="datalim")
    axes.legend(loc="upper right", fontsize="small")
    figure.tight_layout()
    figure.savefig(path)
    plt.close(figure)


def spans_days(report):
    return any(v["day"] > 0 for route in report["routes"] for v in route["visits"])


def day_plan(report, path, title="Day plan"):
    """Visits per day and route: a timeline of each route's service starts (days
    shaded), and the number of visits per day, stacked by route."""
    plt = pyplot()
    routes = report["routes"]
    days = max([v["day"] for r in routes for v in r["visits"]] + [0]) + 1
    figure, (timeline, bars) = plt.subplots(
        2, 1, figsize=(9, 3 + 0.25 * len(routes)),
        gridspec_kw={"height_ratios": [max(2, len(routes) / 4), 2]})
    colours = colour_map(plt, len(routes))
    for day in range(days):
        if day % 2:
            timeline.axvspan(day * 1440, (day + 1) * 1440, color="0.92")
    # Customer numbers at the visits while they stay legible.
    label_visits = sum(len(r["visits"]) for r in routes) <= 80
    for k, route in enumerate(routes):
        starts = [v["start"] for v in route["visits"]]
        if not starts:
            continue
        timeline.plot([min(starts), max(starts)], [k + 1, k + 1], color=colours(k % 20))
        timeline.plot(starts, [k + 1] * len(starts), "o", color=colours(k % 20), markersize=4)
        if label_visits:
            for visit in route["visits"]:
                timeline.annotate(str(visit["customer"]), (visit["start"], k + 1),
                                  textcoords="offset points", xytext=(0, 5), ha="center",
                                  fontsize="x-small")
    timeline.set_xticks([day * 1440 for day in range(days + 1)])
    timeline.set_xticklabels([f"day {day}" for day in range(days + 1)])
    timeline.set_xlim(0, days * 1440)
    timeline.set_ylim(0.5, len(routes) + 0.7)
    timeline.yaxis.get_major_locator().set_params(integer=True)
    timeline.set_ylabel("route")
    timeline.set_xlabel("service starts (labels: customer); days shaded alternately")
    timeline.set_title(title)
    bottom = [0] * days
    for k, route in enumerate(routes):
        counts = [0] * days
        for visit in route["visits"]:
            counts[visit["day"]] += 1
        bars.bar(range(days), counts, bottom=bottom, color=colours(k % 20))
        bottom = [b + c for b, c in zip(bottom, counts)]
    bars.set_xticks(range(days))
    bars.set_xlabel("day")
    bars.set_ylabel("visits (stacked by route)")
    figure.tight_layout()
    figure.savefig(path)
    plt.close(figure)
