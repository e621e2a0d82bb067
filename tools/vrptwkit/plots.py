"""Plots with matplotlib, for reading and for papers: convergence from the "best"
lines of run outputs, the performance profile and the per-class anytime plot of
a comparison, a route map from a solution and the coordinates side file, and a
day plan (visits per day and route) for instances whose visits spread over
several days. Every figure is written in each format asked for (PNG, PDF, SVG);
every series has its own colour, line style and marker, so that series that
coincide stay visible; legends sit outside the axes."""
import colorsys
import math
import os
import re
import subprocess
import sys

BEST = re.compile(r"^best (\S+) depots (\S+) time (\S+)\s*$")
LIMIT = re.compile(r"^Time limit\t(\S+)")
EARLIEST = 1e-4  # CPU seconds: where the logarithmic time axis starts
SYSTEM_PYTHON = "/usr/bin/python3"
FORMATS = ("png", "pdf", "svg")
LINE_STYLES = ["-", "--", "-.", ":", (0, (5, 1, 1, 1, 1, 1)), (0, (1, 3))]
MARKERS = ["o", "s", "^", "D", "v", "P", "X", "*", "<", ">"]


def has_module(python, module):
    try:
        return subprocess.run([python, "-c", f"import {module}"], capture_output=True,
                              timeout=60).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def require_module(tool, module, package, what):
    """Imports MODULE, or runs this command again under the system's Python 3,
    where Debian's packages live, when this interpreter (a virtual environment,
    pyenv) cannot see it; or stops with the package to install."""
    try:
        __import__(module)
        return
    except ImportError:
        pass
    here = os.path.realpath(sys.executable)
    if (os.path.exists(SYSTEM_PYTHON) and os.path.realpath(SYSTEM_PYTHON) != here
            and has_module(SYSTEM_PYTHON, module)):
        sys.stdout.flush()
        sys.stderr.flush()
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, tool] + sys.argv[1:])
    sys.exit(f"experiment: {what} need {module}; install it with: "
             f"sudo apt-get install {package}")


def require_matplotlib(tool):
    require_module(tool, "matplotlib", "python3-matplotlib", "plots")


def parse_formats(text):
    """'png,pdf' -> ['png', 'pdf']; ValueError names an unknown one."""
    formats = [f.strip().lower().lstrip(".") for f in str(text).split(",") if f.strip()]
    for name in formats:
        if name not in FORMATS:
            raise ValueError(f"unknown picture format '{name}' (known: {', '.join(FORMATS)})")
    return formats or ["png"]


def pyplot():
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    plt.rcParams.update({"pdf.fonttype": 42, "ps.fonttype": 42, "svg.fonttype": "none",
                         "savefig.dpi": 150})
    return plt


def save(plt, figure, path):
    """Writes the figure to PATH; its extension is the format. The bounding box
    takes in the legends outside the axes."""
    try:
        figure.savefig(path, bbox_inches="tight")
    except OSError as error:
        raise OSError(error.errno, error.strerror, error.filename or path) from None
    finally:
        plt.close(figure)


def series_style(k, count=None):
    """Colour, line style and marker of series K: no two of the first 60 alike."""
    return {"color": palette(max(count or 0, k + 1), k), "linestyle": LINE_STYLES[k % 6],
            "marker": MARKERS[k % 10]}


def palette(count, k):
    """Colour K of COUNT distinct colours: the tab10 colours up to 10, the tab20 ones
    up to 20 (its ten dark colours first, so that neighbours differ), beyond that
    hues spread by the golden ratio at three lightness levels."""
    import matplotlib
    if count <= 10:
        return matplotlib.colormaps["tab10"](k % 10)
    if count <= 20:
        return matplotlib.colormaps["tab20"](2 * (k % 10) + (k % 20) // 10)
    hue = (k * 0.6180339887) % 1.0
    lightness = (0.35, 0.5, 0.65)[k % 3]
    return colorsys.hls_to_rgb(hue, lightness, 0.75)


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


def legend_outside(axes, handles=None, labels=None, title=None):
    """The legend to the right of the axes, in as many columns as it needs."""
    if handles is None:
        handles, labels = axes.get_legend_handles_labels()
    if not handles:
        return
    columns = 1 + (len(handles) - 1) // 24
    axes.legend(handles, labels, loc="upper left", bbox_to_anchor=(1.02, 1.0),
                borderaxespad=0.0, fontsize="small", ncol=columns, title=title,
                title_fontsize="small", frameon=False)


def convergence(runs, path, title="Convergence", axis="cost", best_known=None):
    """runs: [(label, output text, final)] with final {"distance": ..., "time": ...}
    or None. The best routes (top) and the route time or distance (bottom) over CPU
    time, a step line per run (and per try when a run has several), drawn on to the
    time limit. The programs report route time as they go; the distance of a run
    is known for its final solution only, so axis="distance" draws that as one
    marker per run at the time it was found. best_known: (vehicles, distance), drawn
    as reference lines (the distance line on the distance axis only)."""
    plt = pyplot()
    figure, (top, bottom) = plt.subplots(2, 1, sharex=True, figsize=(8, 6),
                                         layout="constrained")
    series = coinciding([(label, text, final, best_lines(text)) for label, text, final in runs],
                        axis)
    total = sum(max(1, len(tries)) for _, _, _, tries in series)
    count = 0
    for label, text, final, tries in series:
        limit = time_limit(text)
        for k, points in enumerate(tries):
            name = label if len(tries) == 1 else f"{label} try {k + 1}"
            style = series_style(count, total)
            width = 2.6 - 1.4 * count / max(1, total - 1) if total > 1 else 1.6
            count += 1
            times = [max(p[0], EARLIEST) for p in points]
            end = max(limit or 0, times[-1] * 1.05)
            common = dict(where="post", color=style["color"], linestyle=style["linestyle"],
                          linewidth=width, alpha=0.9)
            top.step(times + [end], [p[1] for p in points] + [points[-1][1]], label=name,
                     **common)
            top.plot(times, [p[1] for p in points], linestyle="none", marker=style["marker"],
                     color=style["color"], markersize=4, markerfacecolor="none")
            if axis == "cost":
                bottom.step(times + [end], [p[2] for p in points] + [points[-1][2]], **common)
                bottom.plot(times, [p[2] for p in points], linestyle="none",
                            marker=style["marker"], color=style["color"], markersize=4,
                            markerfacecolor="none")
            elif final and final.get("distance") is not None and k == len(tries) - 1:
                bottom.plot([max(final.get("time") or times[-1], EARLIEST)],
                            [final["distance"]], linestyle="none", marker=style["marker"],
                            color=style["color"], markersize=7, markerfacecolor="none",
                            markeredgewidth=1.5)
    if best_known:
        top.axhline(best_known[0], color="black", linestyle=(0, (6, 3)), linewidth=1,
                    label="best known")
        if axis == "distance":
            bottom.axhline(best_known[1], color="black", linestyle=(0, (6, 3)), linewidth=1,
                           label="best known")
    bottom.set_xscale("log")
    top.set_ylabel("routes")
    top.yaxis.get_major_locator().set_params(integer=True)
    if axis == "cost":
        bottom.set_ylabel("route time (min)")
    else:
        bottom.set_ylabel("distance of the final solution")
    bottom.set_xlabel("CPU seconds into the try (logarithmic)")
    top.set_title(title)
    for axes in (top, bottom):
        axes.grid(True, alpha=0.3)
    legend_outside(top)
    save(plt, figure, path)


def coinciding(series, axis):
    """Series that would be drawn on one line (the same steps, at times within about
    12 % of each other on the logarithmic axis) drawn once, labelled with every run
    they stand for ("a s1 = a s2", or "a s1 and 4 more alike"), since one would hide
    the other."""
    def shape(tries, final):
        steps = tuple(tuple((round(math.log10(max(t, EARLIEST)) * 20), routes, cost)
                            for t, routes, cost in points) for points in tries)
        return steps, None if axis == "cost" or not final else final.get("distance")

    groups = {}
    for label, text, final, tries in series:
        groups.setdefault(shape(tries, final), []).append((label, text, final, tries))
    merged = []
    for members in groups.values():
        label, text, final, tries = members[0]
        names = [m[0] for m in members]
        if len(names) > 3:
            label = f"{names[0]} and {len(names) - 1} more alike"
        else:
            label = " = ".join(names)
        merged.append((label, text, final, tries))
    return merged


def performance_profile(ratios, path, figure_name="distance"):
    """ratios: {label: [per instance: the configuration's figure / the best
    configuration's]}. The share of instances on which a configuration is within a
    factor tau of the best, over tau (Dolan and More's performance profile)."""
    plt = pyplot()
    figure, axes = plt.subplots(figsize=(7, 4.2), layout="constrained")
    largest = max([r for values in ratios.values() for r in values] + [1.0])
    right = 1.0 + max(largest - 1.0, 1e-3) * 1.1
    for k, (label, values) in enumerate(ratios.items()):
        style = series_style(k, len(ratios))
        points = sorted(values)
        taus = [1.0] + points + [right]
        shares = [sum(1 for v in points if v <= 1.0) / len(points)]
        shares += [sum(1 for v in points if v <= t) / len(points) for t in points]
        shares.append(shares[-1])
        axes.step(taus, shares, where="post", label=label, color=style["color"],
                  linestyle=style["linestyle"], linewidth=2.2 - 1.2 * k / max(1, len(ratios)))
        axes.plot(points, [sum(1 for v in points if v <= t) / len(points) for t in points],
                  linestyle="none", marker=style["marker"], color=style["color"], markersize=5,
                  markerfacecolor="none")
    axes.set_xlim(1.0 - 0.02 * (right - 1.0), right)
    axes.set_ylim(-0.03, 1.05)
    axes.set_xlabel(f"τ: within this factor of the best mean {figure_name}")
    axes.set_ylabel("share of instances")
    axes.set_title(f"Performance profile ({figure_name})")
    axes.grid(True, alpha=0.3)
    legend_outside(axes)
    save(plt, figure, path)


def anytime(classes, path, grid):
    """classes: {class: {label: (route excess per grid time, gap % per grid time)}},
    the means over the class's instances and seeds, None where no run had a
    solution yet. One column per class: the mean excess of routes over the fewest
    found (top) and the mean gap of the route time to the best found (bottom),
    over CPU time."""
    plt = pyplot()
    names = list(classes)
    figure, axes = plt.subplots(2, len(names), figsize=(3.2 * len(names) + 1.5, 5.2),
                                sharex=True, squeeze=False, layout="constrained")
    labels = list(dict.fromkeys(label for c in classes.values() for label in c))
    for column, name in enumerate(names):
        top, bottom = axes[0][column], axes[1][column]
        for k, label in enumerate(labels):
            if label not in classes[name]:
                continue
            excess, gap = classes[name][label]
            style = series_style(k, len(labels))
            width = 2.2 - 1.2 * k / max(1, len(labels))
            every = max(1, len(grid) // 8)
            for axes_, values in ((top, excess), (bottom, gap)):
                xs = [t for t, v in zip(grid, values) if v is not None]
                ys = [v for v in values if v is not None]
                axes_.plot(xs, ys, color=style["color"], linestyle=style["linestyle"],
                           marker=style["marker"], markevery=every, markersize=4,
                           markerfacecolor="none", linewidth=width, label=label)
        top.set_title(name)
        bottom.set_xscale("log")
        bottom.set_xlabel("CPU seconds (log)")
        for axes_ in (top, bottom):
            axes_.grid(True, alpha=0.3)
    axes[0][0].set_ylabel("routes above fewest")
    axes[1][0].set_ylabel("route-time gap (%)")
    handles, legend_labels = axes[0][0].get_legend_handles_labels()
    legend_outside(axes[0][-1], handles, legend_labels)
    figure.suptitle("Anytime behaviour per class: means over instances and seeds of the routes "
                    "above the fewest\nand of the route-time gap to the lowest found by any "
                    "run on the instance", fontsize="medium")
    save(plt, figure, path)


def read_xy(path):
    coords = {}
    with open(path, encoding="utf-8") as source:
        for line in source:
            words = line.split()
            if len(words) == 3:
                coords[int(words[0])] = (float(words[1]), float(words[2]))
    return coords


def route_map(report, coords, path, title="Routes"):
    """report: the checker's JSON report of the solution; coords: per customer (x, y).
    Every route has its own colour (and, beyond 20 routes, line style), its number
    at its first customer."""
    plt = pyplot()
    figure, axes = plt.subplots(figsize=(7.5, 7), layout="constrained")
    depot = coords[0]
    count = len(report["routes"])
    for k, route in enumerate(report["routes"]):
        points = [depot] + [coords[v["customer"]] for v in route["visits"]] + [depot]
        xs, ys = zip(*points)
        colour = palette(count, k)
        style = "-" if count <= 20 else LINE_STYLES[(k // 3) % 4]
        axes.plot(xs, ys, linestyle=style, marker="o", color=colour, markersize=3,
                  linewidth=1.2, label=f"route {k + 1}")
        if len(points) > 2:
            axes.annotate(str(k + 1), points[1], textcoords="offset points", xytext=(3, 3),
                          fontsize="x-small", color=colour, fontweight="bold")
    axes.plot([depot[0]], [depot[1]], "ks", markersize=9, label="depot")
    axes.set_title(f"{title}: {report['depots']} routes, distance {report['distance']:.2f}")
    axes.set_aspect("equal", adjustable="datalim")
    if count <= 30:
        legend_outside(axes)
    save(plt, figure, path)


def spans_days(report):
    return any(v["day"] > 0 for route in report["routes"] for v in route["visits"])


LABEL_LEVELS = (0.2, 0.4, -0.34)  # label heights above (or below) a route's line, rows
LABEL_POINTS = 6.0                 # the labels' font size


def place_labels(visits, points_per_minute, gap=3.0):
    """[(visit, level)] for the labels that fit: each label goes to the first level
    where it clears the previous label of that level; the rest are left out."""
    placed, right = [], [float("-inf")] * len(LABEL_LEVELS)
    for visit in sorted(visits, key=lambda v: v["start"]):
        width = 0.65 * LABEL_POINTS * len(str(visit["customer"])) / points_per_minute
        left = visit["start"] - width / 2
        for level in range(len(LABEL_LEVELS)):
            if left > right[level] + gap / points_per_minute:
                right[level] = visit["start"] + width / 2
                placed.append((visit, level))
                break
    return placed


def day_plan(report, path, title="Day plan"):
    """Visits per day and route: a timeline of each route's service starts (days
    shaded), labelled with the customers where the labels do not overlap, and the
    number of visits per day, stacked by route."""
    plt = pyplot()
    routes = report["routes"]
    days = max([v["day"] for r in routes for v in r["visits"]] + [0]) + 1
    width_inches = min(30.0, max(10.0, 2.4 * days))
    figure, (timeline, bars) = plt.subplots(
        2, 1, figsize=(width_inches, 2.5 + 0.5 * len(routes)),
        gridspec_kw={"height_ratios": [max(2, len(routes) / 2), 2]}, layout="constrained")
    count = len(routes)
    for day in range(days):
        if day % 2:
            timeline.axvspan(day * 1440, (day + 1) * 1440, color="0.92")
    timeline.set_xticks([day * 1440 for day in range(days + 1)])
    timeline.set_xticklabels([f"day {day}" for day in range(days + 1)])
    timeline.set_xlim(0, days * 1440)
    timeline.set_ylim(0.4, len(routes) + 0.7)
    timeline.set_yticks(range(1, len(routes) + 1))
    timeline.set_ylabel("route")
    timeline.set_title(title)
    bottom = [0] * days
    for k, route in enumerate(routes):
        counts = [0] * days
        for visit in route["visits"]:
            counts[visit["day"]] += 1
        bars.bar(range(days), counts, bottom=bottom, color=palette(count, k),
                 label=f"route {k + 1}")
        bottom = [b + c for b, c in zip(bottom, counts)]
    bars.set_xticks(range(days))
    bars.set_xlabel("day")
    bars.set_ylabel("visits (stacked by route)")
    if count <= 30:
        legend_outside(bars)
    timeline.set_xlabel("service starts, labelled with the customer; days shaded alternately")
    # The labels' widths in minutes, from the axes' width once the layout is made.
    figure.canvas.draw()
    points_per_minute = (timeline.get_window_extent().width * 72.0 / figure.dpi
                         / (days * 1440))
    shown = total = 0
    for k, route in enumerate(routes):
        starts = [v["start"] for v in route["visits"]]
        if not starts:
            continue
        colour = palette(count, k)
        timeline.plot([min(starts), max(starts)], [k + 1, k + 1], color=colour)
        timeline.plot(starts, [k + 1] * len(starts), "o", color=colour, markersize=4)
        total += len(starts)
        for visit, level in place_labels(route["visits"], points_per_minute):
            shown += 1
            timeline.text(visit["start"], k + 1 + LABEL_LEVELS[level], str(visit["customer"]),
                          ha="center", va="center", fontsize=LABEL_POINTS, color="0.15")
    if total > shown:
        timeline.set_xlabel("service starts, labelled with the customer "
                            f"({total - shown} of {total} labels left out where they would "
                            "overlap)\ndays shaded alternately")
    save(plt, figure, path)
