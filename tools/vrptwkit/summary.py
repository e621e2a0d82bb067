"""The summary of a results table: per instance, program and option set the
runs, the best, mean and standard deviation of routes and distance, the mean CPU
seconds, the gaps to a best-known table, and per class the literature's CNV/CTD
totals (cumulative number of vehicles and total distance of the best runs).
Markdown and CSV.

A run counts when its solution was checked feasible and it ended normally or
was stopped by a signal (a Slurm time limit) after writing it. Classes whose
instances have a route-duration limit below the depot's horizon are marked: the
best-known figures were found without such a limit, so the gaps cannot close."""
import csv
import io
import math
import os
import re
import statistics

CLASS = re.compile(r"^(rc|r|c)([12])", re.IGNORECASE)


class SummaryError(Exception):
    pass


def read_best_known(path):
    """{instance (lower case): (vehicles, distance)} from a tab-separated table with
    the columns instance, vehicles, distance; lines starting with # are comments."""
    try:
        with open(path, encoding="utf-8") as source:
            lines = [line for line in source if line.strip() and not line.startswith("#")]
    except OSError as error:
        raise SummaryError(f"best-known table '{path}': {error.strerror}") from None
    reader = csv.DictReader(lines, delimiter="\t")
    if not reader.fieldnames or not {"instance", "vehicles", "distance"} <= set(reader.fieldnames):
        raise SummaryError(f"best-known table '{path}': expected the columns instance, "
                           "vehicles, distance")
    table = {}
    for number, row in enumerate(reader, 2):
        try:
            table[row["instance"].lower()] = (int(row["vehicles"]), float(row["distance"]))
        except (TypeError, ValueError):
            raise SummaryError(f"best-known table '{path}': row {number}: bad figures "
                               f"{row}") from None
    return table


def instance_class(name):
    """'R101' -> 'R1', 'rc2_2_4' -> 'RC2 (200)'; None outside the benchmark names."""
    match = CLASS.match(name)
    if not match:
        return None
    size = re.match(r"^[a-z]+\d_(\d+)_\d+$", name, re.IGNORECASE)
    label = match.group(1).upper() + match.group(2)
    return f"{label} ({int(size.group(1)) * 100})" if size else label


def number(text):
    try:
        value = float(text)
    except (TypeError, ValueError):
        return None
    return value if math.isfinite(value) else None


def spread(values):
    return statistics.stdev(values) if len(values) > 1 else 0.0


def counts(row):
    """A run that counts: a feasible checked solution, from a normal end or a
    run stopped by a signal after writing it."""
    return (row.get("check") == "feasible"
            and (row.get("status") == "0" or bool(row.get("stopped")))
            and number(row.get("routes")) is not None
            and number(row.get("distance")) is not None)


def set_label(row):
    return row.get("set") or row.get("options") or "defaults"


def instance_limits(path):
    """(route-duration limit, depot horizon) of an instance file in the solvers'
    format: the limit is twice the largest travel time, rounded up, at least 600
    (as the programs compute it), or NAME.duration beside the file (which the
    runner passes as -maxduration); the horizon is the end of the depot's first
    window. None for a file that does not read so."""
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            words = source.read().split()
        records, _, windows = (int(w) for w in words[:3])
        width = 4 + 2 * windows
        horizon = float(words[3 + 5])
        start = 3 + records * width
        largest = max(float(w) for w in words[start:start + records * records])
    except (OSError, ValueError, IndexError):
        return None
    limit = max(600, math.ceil(2 * largest))
    given = os.path.splitext(path)[0] + ".duration"  # a limit the input gave (tools/convert)
    try:
        with open(given, encoding="utf-8") as source:
            limit = float(source.read().strip())
    except (OSError, ValueError):
        pass
    return limit, horizon


def with_options(limits, options):
    """The instance's (limit, horizon) under an option set: -maxduration replaces
    the limit the programs derive from the instance."""
    words = str(options or "").split()
    given = [words[k + 1] for k in range(len(words) - 1) if words[k] == "-maxduration"]
    if limits and given and number(given[-1]) is not None:
        return number(given[-1]), limits[1]
    return limits


def caveat(limits, options=""):
    limits = with_options(limits, options)
    if not limits or limits[0] >= limits[1]:
        return ""
    return f"route limit {limits[0]:g} < horizon {limits[1]:g}"


def class_caveat(limits, total):
    """The caveat of a class from its instances' (limit, horizon) pairs (None where
    unknown): '' when no instance's limit is below its horizon."""
    below = [pair for pair in limits if pair and pair[0] < pair[1]]
    if not below:
        return ""

    def span(values):
        low, high = min(values), max(values)
        return f"{low:g}" if low == high else f"{low:g} to {high:g}"

    where = "" if len(below) == total else f" on {len(below)} of {total} instances"
    return (f"not comparable with best-known (route limit {span([p[0] for p in below])} "
            f"< horizon {span([p[1] for p in below])}{where})")


class Summary:
    """Rows of the summary table and the class totals."""

    def __init__(self, results_rows, best_known=None, limits=None):
        """limits: {instance: (route-duration limit, horizon)}, for the caveats."""
        self.best_known = best_known or {}
        self.limits = limits or {}
        groups = {}
        for row in results_rows:
            groups.setdefault((row["instance"], row["program"], set_label(row)),
                              []).append(row)
        self.lines = [self.summarise(instance, program, label, rows)
                      for (instance, program, label), rows in groups.items()]
        self.classes = self.class_totals()

    def summarise(self, instance, program, label, rows):
        good = [r for r in rows if counts(r)]
        line = {"instance": instance, "program": program, "set": label, "runs": len(rows),
                "feasible": len(good), "stopped": sum(1 for r in good if r.get("stopped")),
                "limits": with_options(self.limits.get(instance), rows[0].get("options"))}
        line["caveat"] = caveat(line["limits"])
        if good:
            routes = [int(r["routes"]) for r in good]
            distances = [number(r["distance"]) for r in good]
            best = min(zip(routes, distances))
            line.update(best_routes=best[0], mean_routes=statistics.mean(routes),
                        sd_routes=spread(routes), best_distance=best[1],
                        mean_distance=statistics.mean(distances),
                        sd_distance=spread(distances))
            cpu = [number(r.get("cpu_time")) for r in good]
            if cpu and None not in cpu:
                line["mean_cpu"] = statistics.mean(cpu)
            known = self.best_known.get(instance.lower())
            if known:
                line.update(bk_vehicles=known[0], bk_distance=known[1],
                            gap_vehicles=best[0] - known[0],
                            gap_distance=100.0 * (best[1] - known[1]) / known[1])
        return line

    def class_totals(self):
        totals = {}
        for line in self.lines:
            group = instance_class(line["instance"])
            if group is None or "best_routes" not in line:
                continue
            total = totals.setdefault((group, line["program"], line["set"]), {
                "class": group, "program": line["program"], "set": line["set"],
                "instances": 0, "cnv": 0, "ctd": 0.0, "bk_instances": 0, "bk_cnv": 0,
                "bk_ctd": 0.0, "limits": []})
            total["instances"] += 1
            total["limits"].append(line["limits"])
            total["cnv"] += line["best_routes"]
            total["ctd"] += line["best_distance"]
            if "bk_vehicles" in line:
                total["bk_instances"] += 1
                total["bk_cnv"] += line["bk_vehicles"]
                total["bk_ctd"] += line["bk_distance"]
        for total in totals.values():
            total["caveat"] = class_caveat(total.pop("limits"), total["instances"])
        return sorted(totals.values(), key=lambda t: (t["class"], t["program"], t["set"]))

    COLUMNS = [("instance", "instance", None), ("program", "program", None),
               ("set", "set", None), ("runs", "runs", None), ("feasible", "feasible", None),
               ("stopped", "stopped", None),
               ("best_routes", "routes best", None), ("mean_routes", "mean", 2),
               ("sd_routes", "sd", 2), ("best_distance", "distance best", 2),
               ("mean_distance", "mean", 2), ("sd_distance", "sd", 2),
               ("mean_cpu", "CPU s", 2),
               ("bk_vehicles", "BK vehicles", None), ("bk_distance", "BK distance", 2),
               ("gap_vehicles", "gap vehicles", None), ("gap_distance", "gap distance %", 2),
               ("caveat", "caveat", None)]
    CLASS_COLUMNS = [("class", "class", None), ("program", "program", None),
                     ("set", "set", None),
                     ("instances", "instances", None), ("cnv", "CNV", None),
                     ("ctd", "CTD", 2), ("bk_instances", "BK instances", None),
                     ("bk_cnv", "BK CNV", None), ("bk_ctd", "BK CTD", 2),
                     ("caveat", "caveat", None)]

    @staticmethod
    def cell(value, decimals):
        if value is None or value == "":
            return ""
        if decimals is not None:
            return f"{value:.{decimals}f}"
        return str(value)

    def markdown(self):
        def table(columns, lines):
            out = ["| " + " | ".join(title for _, title, _ in columns) + " |",
                   "|" + "|".join("---" for _ in columns) + "|"]
            for line in lines:
                out.append("| " + " | ".join(self.cell(line.get(key), d)
                                             for key, _, d in columns) + " |")
            return out

        text = ["# Results", ""] + table(self.COLUMNS, self.lines)
        text += ["", "Distances are travelled distances (matrix entries along the routes); "
                 "best = the best run by routes, then distance; gaps against the best-known "
                 "figures, distance gap in percent. feasible: the runs with a checked "
                 "feasible solution, stopped: of these, runs stopped by a signal (a time "
                 "limit) after writing it. A caveat marks instances whose route-duration "
                 "limit lies below the depot's horizon: the best-known figures were found "
                 "without that limit, so their gaps cannot close.", ""]
        if self.classes:
            text += ["## Classes (CNV/CTD: totals over the class's instances, best runs)", ""]
            text += table(self.CLASS_COLUMNS, self.classes)
            text.append("")
        return "\n".join(text)

    @classmethod
    def csv_table(cls, columns, lines):
        text = io.StringIO()
        writer = csv.writer(text, lineterminator="\n")
        writer.writerow([key for key, _, _ in columns])
        for line in lines:
            writer.writerow([cls.cell(line.get(k), d if d is None else 6) for k, _, d in columns])
        return text.getvalue()

    def csv(self):
        """The per-instance table (summary.csv)."""
        return self.csv_table(self.COLUMNS, self.lines)

    def classes_csv(self):
        """The per-class totals (classes.csv)."""
        return self.csv_table(self.CLASS_COLUMNS, self.classes)


def default_tables(repo):
    paths = [os.path.join(repo, "data", "solomon", "best-known.tsv"),
             os.path.join(repo, "data", "homberger", "best-known.tsv")]
    return [p for p in paths if os.path.isfile(p)]
