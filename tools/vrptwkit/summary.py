"""The summary of a results table: per instance and program the runs, the best,
mean and standard deviation of routes and distance, the gaps to a best-known
table, and per class the literature's CNV/CTD totals (cumulative number of
vehicles and total distance of the best runs). Markdown and CSV."""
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


class Summary:
    """Rows of the summary table and the class totals."""

    def __init__(self, results_rows, best_known=None):
        self.best_known = best_known or {}
        groups = {}
        for row in results_rows:
            groups.setdefault((row["instance"], row["program"]), []).append(row)
        self.lines = [self.summarise(instance, program, rows)
                      for (instance, program), rows in groups.items()]
        self.classes = self.class_totals()

    def summarise(self, instance, program, rows):
        good = [r for r in rows if r["status"] == "0" and r["check"] == "feasible"
                and number(r["routes"]) is not None and number(r["distance"]) is not None]
        line = {"instance": instance, "program": program, "runs": len(rows),
                "checked": len(good)}
        if good:
            routes = [int(r["routes"]) for r in good]
            distances = [number(r["distance"]) for r in good]
            best = min(zip(routes, distances))
            line.update(best_routes=best[0], mean_routes=statistics.mean(routes),
                        sd_routes=spread(routes), best_distance=best[1],
                        mean_distance=statistics.mean(distances),
                        sd_distance=spread(distances))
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
            total = totals.setdefault((group, line["program"]), {
                "class": group, "program": line["program"], "instances": 0,
                "cnv": 0, "ctd": 0.0, "bk_instances": 0, "bk_cnv": 0, "bk_ctd": 0.0})
            total["instances"] += 1
            total["cnv"] += line["best_routes"]
            total["ctd"] += line["best_distance"]
            if "bk_vehicles" in line:
                total["bk_instances"] += 1
                total["bk_cnv"] += line["bk_vehicles"]
                total["bk_ctd"] += line["bk_distance"]
        return sorted(totals.values(), key=lambda t: (t["class"], t["program"]))

    COLUMNS = [("instance", "instance", None), ("program", "program", None),
               ("runs", "runs", None), ("checked", "feasible", None),
               ("best_routes", "routes best", None), ("mean_routes", "mean", 2),
               ("sd_routes", "sd", 2), ("best_distance", "distance best", 2),
               ("mean_distance", "mean", 2), ("sd_distance", "sd", 2),
               ("bk_vehicles", "BK vehicles", None), ("bk_distance", "BK distance", 2),
               ("gap_vehicles", "gap vehicles", None), ("gap_distance", "gap distance %", 2)]
    CLASS_COLUMNS = [("class", "class", None), ("program", "program", None),
                     ("instances", "instances", None), ("cnv", "CNV", None),
                     ("ctd", "CTD", 2), ("bk_instances", "BK instances", None),
                     ("bk_cnv", "BK CNV", None), ("bk_ctd", "BK CTD", 2)]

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
                 "figures, distance gap in percent.", ""]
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
