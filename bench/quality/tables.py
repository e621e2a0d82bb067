#!/usr/bin/env python3
"""Quality tables of experiment results folders against the best-known figures.

For every configuration (program and option set) and class: the number of
vehicles (CNV) and the total distance (CTD), best over the seeds (per instance
the run with the fewest routes, then the shortest distance) and mean over the
seeds; the distance gap on the instances whose best run has the best-known
vehicle count; the class CNV at given CPU seconds (the best solution each run
had reported by then, mean over the seeds); and how many runs the checker found
feasible.

    bench/quality/tables.py RESULTS_DIR... > tables.md
"""
import argparse
import csv
import glob
import os
import re
import statistics
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BEST_KNOWN = [os.path.join(ROOT, "data", "solomon", "best-known.tsv"),
              os.path.join(ROOT, "data", "homberger", "best-known.tsv")]
CHECKPOINTS = (1, 5, 10, 30, 60)
BEST_LINE = re.compile(r"^best \S+ depots (\d+) time (\S+)")


def class_of(instance):
    """R101 -> R1, RC105 -> RC1, r1_2_3 -> r1_2, rc1_2_10 -> rc1_2."""
    m = re.match(r"^([A-Za-z]+\d)(_\d+)?", instance)
    if not m:
        return instance
    return m.group(1) + (m.group(2) or "") if "_" in instance else m.group(1)


def best_known():
    known = {}
    for path in BEST_KNOWN:
        with open(path) as f:
            for line in f:
                fields = line.split()
                if len(fields) >= 3 and not line.startswith("#") and fields[1].isdigit():
                    known[fields[0].lower()] = (int(fields[1]), float(fields[2]))
    return known


def rows_of(folder):
    rows = []
    for path in sorted(glob.glob(os.path.join(folder, "rows", "*.csv"))):
        with open(path, newline="") as f:
            for row in csv.DictReader(f):
                row["folder"] = folder
                rows.append(row)
    return rows


def routes_at(row, seconds):
    """Routes of the best solution the run had reported by the CPU second, or None."""
    routes = None
    with open(os.path.join(row["folder"], "runs", row["run"], "out.txt")) as f:
        for line in f:
            m = BEST_LINE.match(line)
            if m and float(m.group(2)) <= seconds:
                routes = int(m.group(1))
    return routes


def table(lines, header, body):
    lines.append("| " + " | ".join(header) + " |")
    lines.append("|" + "---|" * len(header))
    for row in body:
        lines.append("| " + " | ".join(str(x) for x in row) + " |")
    lines.append("")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folders", nargs="+", help="tools/experiment results folders")
    args = parser.parse_args(argv)
    known = best_known()
    rows = [r for folder in args.folders for r in rows_of(folder)]
    configs = sorted({(r["program"], r["set"]) for r in rows})
    classes = sorted({class_of(r["instance"]) for r in rows})
    lines = []

    checked = sum(1 for r in rows if r["check"] == "feasible")
    lines.append(f"{len(rows)} runs, {checked} checked feasible by check_solution.")
    lines.append("")

    quality, gaps, anytime = [], [], []
    for program, name in configs:
        mine = [r for r in rows if (r["program"], r["set"]) == (program, name)]
        for cls in classes + ["all"]:
            runs = [r for r in mine if cls == "all" or class_of(r["instance"]) == cls]
            runs = [r for r in runs if r["check"] == "feasible"]
            if not runs:
                continue
            instances = sorted({r["instance"] for r in runs})
            seeds = sorted({r["seed"] for r in runs})
            best = {}
            for i in instances:
                of = [r for r in runs if r["instance"] == i]
                best[i] = min(of, key=lambda r: (int(r["routes"]), float(r["distance"])))
            cnv_best = sum(int(best[i]["routes"]) for i in instances)
            ctd_best = sum(float(best[i]["distance"]) for i in instances)
            per_seed = [[r for r in runs if r["seed"] == s] for s in seeds]
            complete = [p for p in per_seed if len(p) == len(instances)]
            cnv_mean = statistics.mean(sum(int(r["routes"]) for r in p) for p in complete) \
                if complete else float("nan")
            ctd_mean = statistics.mean(sum(float(r["distance"]) for r in p) for p in complete) \
                if complete else float("nan")
            bk_cnv = sum(known[i.lower()][0] for i in instances)
            bk_ctd = sum(known[i.lower()][1] for i in instances)
            quality.append([program, name, cls, len(instances), len(runs), cnv_best,
                            f"{cnv_mean:.2f}", bk_cnv, f"{ctd_best:.2f}", f"{ctd_mean:.2f}",
                            f"{bk_ctd:.2f}"])
            same = [i for i in instances if int(best[i]["routes"]) == known[i.lower()][0]]
            if same:
                d = sum(float(best[i]["distance"]) for i in same)
                b = sum(known[i.lower()][1] for i in same)
                # Per seed: the runs with the best-known vehicle count, their distance
                # against best-known; then the mean over the seeds.
                seed_gaps, seed_counts = [], []
                for p in per_seed:
                    hit = [r for r in p if int(r["routes"]) == known[r["instance"].lower()][0]]
                    if hit:
                        dd = sum(float(r["distance"]) for r in hit)
                        bb = sum(known[r["instance"].lower()][1] for r in hit)
                        seed_gaps.append(100 * (dd / bb - 1))
                        seed_counts.append(len(hit))
                gaps.append([program, name, cls, f"{len(same)} of {len(instances)}", f"{d:.2f}",
                             f"{b:.2f}", f"{100 * (d / b - 1):.2f}",
                             f"{statistics.mean(seed_counts):.2f}" if seed_counts else "-",
                             f"{statistics.mean(seed_gaps):.2f}" if seed_gaps else "-"])
            marks = []
            for t in CHECKPOINTS:
                sums = []
                for p in complete:
                    at = [routes_at(r, t) for r in p]
                    sums.append(None if None in at else sum(at))
                done = [x for x in sums if x is not None]
                marks.append(f"{statistics.mean(done):.2f}" if len(done) == len(sums) and done
                             else "-")
            anytime.append([program, name, cls] + marks + [bk_cnv])

    lines.append("### Vehicles and distance (best and mean over the seeds)")
    lines.append("")
    table(lines, ["program", "set", "class", "instances", "feasible runs", "CNV best",
                  "CNV mean", "BK CNV", "CTD best", "CTD mean", "BK CTD"], quality)
    lines.append("### Distance where the best run has the best-known vehicle count")
    lines.append("")
    table(lines, ["program", "set", "class", "instances (best run)", "CTD", "BK CTD", "gap %",
                  "instances per seed", "gap % (seed mean)"], gaps)
    lines.append("### Class CNV over CPU time (mean over the seeds)")
    lines.append("")
    table(lines, ["program", "set", "class"] + [f"{t} s" for t in CHECKPOINTS] + ["BK CNV"],
          anytime)
    sys.stdout.write("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
