"""Comparison of two or more configurations (program and option set) over the
same instances and seeds: a per-instance table (routes, distance, cost: mean, sd
and best; CPU seconds and work), per-class totals, wins, and paired tests over
the instances (Wilcoxon signed-rank for two configurations; Friedman with
Holm-corrected pairwise Wilcoxon tests for more), with SciPy.

Runs are paired by instance and seed: on each instance only the seeds for which
every configuration has a counting run (a checked feasible solution) are used,
so every configuration is judged on the same runs. The tests take, per instance,
the mean over those seeds of one figure; lower is better for every figure.
"""
import csv
import io
import math
import statistics
import warnings

from .summary import class_caveat, counts, instance_class, number, set_label, with_options

FIGURES = ("routes", "distance", "cost")
WORK = ("iterations", "constructions", "steps", "evaluations")
TIE = 1e-9


class CompareError(Exception):
    pass


def config_of(row):
    return f"{row['program']} {set_label(row)}"


def short_labels(configs):
    """Legend labels: the set's label alone when one program runs every
    configuration, else "program label"."""
    programs = {c.split(" ", 1)[0] for c in configs}
    if len(programs) == 1:
        return {c: c.split(" ", 1)[1] for c in configs}
    return {c: c for c in configs}


def select(configs, wanted):
    """The configurations named by WANTED (a full "program set" label, a set label or a
    program name, each naming exactly one), in the given order; all without WANTED."""
    if not wanted:
        return configs
    chosen = []
    for name in wanted:
        matches = [c for c in configs if name in (c, c.split(" ", 1)[1], c.split(" ", 1)[0])]
        if len(matches) != 1:
            known = "; ".join(configs)
            raise CompareError(f"--config '{name}' names {len(matches)} configurations "
                               f"(known: {known})")
        if matches[0] not in chosen:
            chosen.append(matches[0])
    return chosen


def mean(values):
    return statistics.mean(values) if values else None


def sd(values):
    return statistics.stdev(values) if len(values) > 1 else 0.0


class Comparison:
    """The paired runs of the configurations and everything computed from them."""

    def __init__(self, results_rows, wanted=(), second="distance", limits=None):
        if second not in ("distance", "cost"):
            raise CompareError("the figure after routes is distance or cost")
        self.second = second
        self.limits = limits or {}
        every = list(dict.fromkeys(config_of(r) for r in results_rows))
        self.configs = select(every, wanted)
        if len(self.configs) < 2:
            raise CompareError(
                f"a comparison needs two or more configurations; the results hold "
                f"{len(every)}: " + ("; ".join(every) or "none")
                + " (name option sets with --options NAME=\"...\")")
        self.labels = short_labels(self.configs)
        runs = {}  # instance -> config -> seed -> row
        self.options = {}  # config -> its option set
        self.left_out = 0
        for row in results_rows:
            config = config_of(row)
            if config not in self.configs:
                continue
            if not counts(row):
                self.left_out += 1
                continue
            runs.setdefault(row["instance"], {}).setdefault(config, {})[row["seed"]] = row
            self.options[config] = row.get("options", "")
        self.instances = []
        self.paired = {}  # instance -> config -> [rows, in seed order]
        for instance, by_config in runs.items():
            if len(by_config) < len(self.configs):
                self.left_out += sum(len(s) for s in by_config.values())
                continue
            seeds = set.intersection(*(set(by_config[c]) for c in self.configs))
            self.left_out += sum(len(set(by_config[c]) - seeds) for c in self.configs)
            if not seeds:
                continue
            order = sorted(seeds, key=lambda s: (number(s) is None, number(s) or 0, s))
            self.instances.append(instance)
            self.paired[instance] = {c: [by_config[c][s] for s in order] for c in self.configs}
        if not self.instances:
            raise CompareError("no instance has a feasible run of every configuration "
                               "on a common seed")
        self.lines = [self.instance_line(i, c) for i in self.instances for c in self.configs]
        self.by_key = {(line["instance"], line["config"]): line for line in self.lines}
        self.winners = {i: self.winner(i) for i in self.instances}
        self.classes = self.class_totals()
        self.tests = self.statistical_tests()

    def instance_line(self, instance, config):
        rows = self.paired[instance][config]
        line = {"instance": instance, "config": config, "label": self.labels[config],
                "runs": len(rows), "stopped": sum(1 for r in rows if r.get("stopped"))}
        routes = [int(r["routes"]) for r in rows]
        for figure in FIGURES:
            values = [number(r[figure]) for r in rows]
            if None in values:
                continue
            line[f"{figure}_mean"] = mean(values)
            line[f"{figure}_sd"] = sd(values)
            # The best run by routes first, then this figure.
            line[f"{figure}_best"] = min(zip(routes, values))[1 if figure != "routes" else 0]
        for figure in ("cpu_time",) + WORK:
            values = [number(r.get(figure)) for r in rows]
            if values and None not in values:
                line[f"{figure}_mean"] = mean(values)
        return line

    def key(self, instance, config):
        line = self.by_key[(instance, config)]
        return (line["routes_mean"], line.get(f"{self.second}_mean", math.inf))

    def winner(self, instance):
        """The configuration with the fewest mean routes, then the lowest mean of the
        second figure; None on a tie."""
        ranked = sorted(self.configs, key=lambda c: self.key(instance, c))
        first, second = self.key(instance, ranked[0]), self.key(instance, ranked[1])
        if all(abs(a - b) <= TIE * max(1.0, abs(a)) for a, b in zip(first, second)):
            return None
        return ranked[0]

    def class_totals(self):
        groups = {}
        for instance in self.instances:
            groups.setdefault(instance_class(instance) or "other", []).append(instance)
        totals = []
        for name, members in sorted(groups.items()) + [("all", self.instances)]:
            for config in self.configs:
                lines = [self.by_key[(i, config)] for i in members]
                total = {"class": name, "config": config, "label": self.labels[config],
                         "instances": len(members),
                         "wins": sum(1 for i in members if self.winners[i] == config),
                         "ties": sum(1 for i in members if self.winners[i] is None)}
                for figure in FIGURES:
                    for kind in ("mean", "best"):
                        values = [line.get(f"{figure}_{kind}") for line in lines]
                        if None not in values:
                            total[f"{figure}_{kind}"] = sum(values)
                cpu = [line.get("cpu_time_mean") for line in lines]
                if None not in cpu:
                    total["cpu_time_mean"] = mean(cpu)
                total["caveat"] = class_caveat(
                    [with_options(self.limits.get(i), self.options.get(config))
                     for i in members], len(members))
                totals.append(total)
        return totals

    def column(self, config, figure):
        return [self.by_key[(i, config)][f"{figure}_mean"] for i in self.instances]

    def statistical_tests(self):
        from scipy import stats
        tests = []
        for figure in ("routes", self.second):
            if len(self.configs) == 2:
                a, b = self.configs
                tests.append(wilcoxon(stats, figure, a, b, self.column(a, figure),
                                      self.column(b, figure)))
                continue
            columns = [self.column(c, figure) for c in self.configs]
            ranks = [stats.rankdata(values) for values in zip(*columns)]
            mean_ranks = {c: statistics.mean(r[k] for r in ranks)
                          for k, c in enumerate(self.configs)}
            test = {"figure": figure, "test": "Friedman", "n": len(self.instances),
                    "mean_ranks": mean_ranks}
            if len(self.instances) < 2 or all(len(set(v)) == 1 for v in zip(*columns)):
                test.update(statistic=None, p=None, note="no differences to test")
            else:
                result = stats.friedmanchisquare(*columns)
                test.update(statistic=float(result.statistic), p=float(result.pvalue))
            pairs = [wilcoxon(stats, figure, a, b, self.column(a, figure),
                              self.column(b, figure))
                     for k, a in enumerate(self.configs) for b in self.configs[k + 1:]]
            holm(pairs)
            test["pairs"] = pairs
            tests.append(test)
        return tests

    # ---- output ----

    def label(self, config):
        return self.labels[config]

    def markdown(self):
        out = ["# Comparison", ""]
        names = ", ".join(f"`{self.label(c)}`" for c in self.configs)
        out.append(f"{len(self.configs)} configurations ({names}) on {len(self.instances)} "
                   f"instances, paired by seed; the second figure is {self.second}.")
        if self.left_out:
            out.append(f"{self.left_out} run(s) left out: not feasible, or without a "
                       "counterpart of every configuration on the same instance and seed.")
        out += ["", "## Per instance (mean ± sd over the seeds, best run in brackets)", ""]
        header = ["instance", "configuration", "runs", "routes", "distance", "cost", "CPU s",
                  "iterations", "evaluations", "win"]
        rows = []
        for line in self.lines:
            runs = str(line["runs"]) + (f" ({line['stopped']} stopped)" if line["stopped"]
                                        else "")
            rows.append([line["instance"], line["label"], runs]
                        + [cell(line, f, 2) for f in FIGURES]
                        + [plain(line.get("cpu_time_mean"), 2),
                           plain(line.get("iterations_mean"), 0),
                           plain(line.get("evaluations_mean"), 0),
                           "yes" if self.winners[line["instance"]] == line["config"] else ""])
        out += table(header, rows)
        out += ["", "## Per class (sums over the class's instances of the per-instance "
                "means and of the best runs)", ""]
        header = ["class", "configuration", "instances", "routes (means)", "routes (best)",
                  f"{self.second} (means)", f"{self.second} (best)", "CPU s", "wins", "ties",
                  "caveat"]
        rows = [[t["class"], t["label"], str(t["instances"]), plain(t.get("routes_mean"), 2),
                 plain(t.get("routes_best"), 0), plain(t.get(f"{self.second}_mean"), 2),
                 plain(t.get(f"{self.second}_best"), 2), plain(t.get("cpu_time_mean"), 2),
                 str(t["wins"]), str(t["ties"]), t["caveat"]] for t in self.classes]
        out += table(header, rows)
        out += ["", "A win: the fewest mean routes on the instance, then the lowest mean "
                f"{self.second}; equal means are a tie.", "", "## Tests", ""]
        out += self.tests_markdown()
        return "\n".join(out) + "\n"

    def tests_markdown(self):
        out = []
        n = len(self.instances)
        for test in self.tests:
            if test["test"] == "Wilcoxon":
                out.append(f"- {test['figure']}: Wilcoxon signed-rank, two-sided, over {n} "
                           f"instances: {wilcoxon_text(test, self.labels)}")
                continue
            ranks = ", ".join(f"{self.label(c)} {r:.2f}" for c, r in test["mean_ranks"].items())
            result = (f"chi² = {test['statistic']:.3f}, p = {p_text(test['p'])}"
                      if test["p"] is not None else test.get("note", ""))
            out.append(f"- {test['figure']}: Friedman over {n} instances: {result}; mean "
                       f"ranks (1 = best): {ranks}. Pairwise Wilcoxon signed-rank, "
                       "Holm-corrected:")
            for pair in test["pairs"]:
                out.append(f"  - {self.label(pair['a'])} vs {self.label(pair['b'])}: "
                           f"{wilcoxon_text(pair, self.labels)}")
        if n < 6:
            out.append("")
            out.append(f"With {n} instances a two-sided Wilcoxon signed-rank test cannot "
                       "reach p < 0.05 (it needs 6 or more differences).")
        return out

    def csv(self):
        columns = ["instance", "config", "label", "runs", "stopped"]
        columns += [f"{f}_{k}" for f in FIGURES for k in ("mean", "sd", "best")]
        columns += ["cpu_time_mean"] + [f"{w}_mean" for w in WORK] + ["win"]
        lines = [dict(line, win="1" if self.winners[line["instance"]] == line["config"]
                      else "") for line in self.lines]
        return csv_text(columns, lines)

    def classes_csv(self):
        columns = ["class", "config", "label", "instances"]
        columns += [f"{f}_{k}" for f in FIGURES for k in ("mean", "best")]
        columns += ["cpu_time_mean", "wins", "ties", "caveat"]
        return csv_text(columns, self.classes)

    def tests_csv(self):
        columns = ["figure", "test", "a", "b", "n", "statistic", "p", "p_holm", "better",
                   "note"]
        lines = []
        for test in self.tests:
            if test["test"] == "Wilcoxon":
                lines.append(test)
                continue
            lines.append({k: test.get(k) for k in ("figure", "test", "n", "statistic", "p",
                                                    "note")})
            lines += test["pairs"]
        return csv_text(columns, lines)


def wilcoxon(stats, figure, a, b, first, second):
    """The two-sided Wilcoxon signed-rank test of the paired per-instance means
    (zero differences dropped)."""
    differences = [x - y for x, y in zip(first, second)]
    nonzero = [d for d in differences if abs(d) > TIE * max(1.0, abs(d))]
    test = {"figure": figure, "test": "Wilcoxon", "a": a, "b": b, "n": len(nonzero),
            "median_difference": statistics.median(differences)}
    if not nonzero:
        test.update(statistic=None, p=None, better="", note="no differences to test")
        return test
    with warnings.catch_warnings():
        # SciPy warns where ties force its normal approximation; the p-value says so.
        warnings.simplefilter("ignore")
        result = stats.wilcoxon(nonzero, alternative="two-sided")
    test.update(statistic=float(result.statistic), p=float(result.pvalue),
                better=a if sum(nonzero) < 0 else b, note="")
    return test


def holm(pairs):
    """Adds p_holm: Holm's step-down correction over the pairs with a p-value."""
    tested = sorted((p for p in pairs if p["p"] is not None), key=lambda p: p["p"])
    running = 0.0
    for k, pair in enumerate(tested):
        running = max(running, min(1.0, (len(tested) - k) * pair["p"]))
        pair["p_holm"] = running
    for pair in pairs:
        pair.setdefault("p_holm", None)


def p_text(p):
    return f"{p:.3g}" if p >= 1e-4 else f"{p:.1e}"


def wilcoxon_text(test, labels):
    if test["p"] is None:
        return test.get("note") or "not tested"
    text = f"W = {test['statistic']:g}, {test['n']} non-zero differences, p = {p_text(test['p'])}"
    if test.get("p_holm") is not None:
        text += f", Holm p = {p_text(test['p_holm'])}"
    return text + f"; lower: {labels[test['better']]}"


def plain(value, decimals):
    if value is None:
        return ""
    return f"{value:.{decimals}f}"


def cell(line, figure, decimals):
    if f"{figure}_mean" not in line:
        return ""
    best = line[f"{figure}_best"]
    best_text = f"{best:.0f}" if figure == "routes" else f"{best:.{decimals}f}"
    return (f"{line[f'{figure}_mean']:.{decimals}f} ± {line[f'{figure}_sd']:.{decimals}f} "
            f"({best_text})")


def table(header, rows):
    return (["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
            + ["| " + " | ".join(row) + " |" for row in rows])


def csv_text(columns, lines):
    text = io.StringIO()
    writer = csv.writer(text, lineterminator="\n")
    writer.writerow(columns)
    for line in lines:
        writer.writerow([format_value(line.get(c)) for c in columns])
    return text.getvalue()


def format_value(value):
    if value is None:
        return ""
    if isinstance(value, float):
        return f"{value:.6f}" if math.isfinite(value) else ""
    return str(value)
