"""tools/experiment: batch runs of the solvers, on the local cores or as a Slurm
job array, with a resumable results table, a summary against best-known figures,
comparisons of configurations with paired tests, and plots."""
import argparse
import json
import math
import os
import re
import subprocess
import sys

from . import compare, execute, local, lock, plots, provenance, rows, slurm, summary
from . import toolkit_version
from .plan import Plan, PlanError

TOOLS = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
REPO = os.path.dirname(TOOLS)
TOOL = os.path.join(TOOLS, "experiment")

EXAMPLE = """example:
  tools/experiment run --programs acs,ts --seeds 1,2 --options "-t 0.5" --jobs 4 \\
      --results results/demo data/solomon/R101.txt data/solomon/RC101.txt
  tools/experiment run --programs acs --seeds 1-5 --options default="-t 2" \\
      --options tuned="-t 2 -colonysize 2" --results results/tuned data/solomon/R1*.txt
  tools/experiment compare results/tuned --plots
"""


def fail(message, status=2):
    print(f"experiment: {message}", file=sys.stderr)
    return status


def plan_arguments(parser, bin_default=os.path.join(REPO, "build", "bin")):
    parser.add_argument("instances", nargs="*", metavar="INSTANCE",
                        help="instance files: the solvers' format, or any format "
                             "tools/convert reads (converted into RESULTS/instances)")
    parser.add_argument("--results", required=True, metavar="DIR",
                        help="results folder: results.csv, rows/, runs/, plan.json")
    parser.add_argument("--programs", default="", metavar="LIST",
                        help="comma-separated: acs, mmas, ts, ils, nearest")
    parser.add_argument("--seeds", default="", metavar="LIST", help="e.g. 1,2,5-8")
    parser.add_argument("--options", action="append", default=[], metavar="SET",
                        help='an option set for every program, e.g. "-t 2", or a named one, '
                             'NAME="-t 2" (the name stands for it in rows, tables and '
                             "legends); repeat the option for several sets (each set is a "
                             "run)")
    parser.add_argument("--plan", metavar="FILE",
                        help="a JSON plan file (instances, programs, seeds, options)")
    parser.add_argument("--bin", default=bin_default, metavar="DIR",
                        help="where the programs and check_solution are (default: "
                             + (bin_default or "CHECKOUT/build/bin") + ")")


def build_plan(args):
    from .plan import parse_seeds, split_list
    os.makedirs(args.results, exist_ok=True)
    plan = Plan.build(os.path.abspath(args.results), args.instances, split_list(args.programs),
                      parse_seeds(args.seeds), args.options, args.plan)
    plan.save(os.path.join(args.results, "plan.json"))
    return plan


def report_failures(table):
    """Names the runs that failed on standard error; returns 1 when one did. A run
    stopped by a signal (a time limit) with a feasible solution counts."""
    failed = [r for r in table if not summary.counts(r)]
    for row in failed:
        print(f"experiment: {row['run']}: status {row.get('status')}, check "
              f"{row.get('check')}" + (f" ({row['note']})" if row.get("note") else ""),
              file=sys.stderr)
    stopped = sum(1 for r in table if r.get("stopped") and summary.counts(r))
    if stopped:
        print(f"experiment: {stopped} runs were stopped by a signal (a time limit) and count "
              "with their checked solution; the tables mark them \"stopped\"", file=sys.stderr)
    return 1 if failed else 0


def read_best_known(tables):
    known = {}
    for path in tables:
        known.update(summary.read_best_known(path))
    return known


def instance_limits(results, known):
    """{instance: (route-duration limit, horizon)} of the plan's instances that have
    best-known figures (the caveat concerns the comparison with them)."""
    try:
        plan = load_plan(results)
    except PlanError:
        return {}
    paths = dict((run.instance, run.path) for run in plan.runs
                 if run.instance.lower() in known)
    found = {name: summary.instance_limits(path) for name, path in paths.items()}
    return {name: limits for name, limits in found.items() if limits}


def write_summary(results, tables, quiet=False):
    known = read_best_known(tables)
    table = rows.read_csv(os.path.join(results, "results.csv"))
    result = summary.Summary(table, known, instance_limits(results, known))
    rows.write_atomically(os.path.join(results, "summary.md"), result.markdown())
    rows.write_atomically(os.path.join(results, "summary.csv"), result.csv())
    rows.write_atomically(os.path.join(results, "classes.csv"), result.classes_csv())
    if not quiet:
        print(result.markdown())
    return result


def take_lock(results, command):
    os.makedirs(results, exist_ok=True)
    return lock.hold(results, command)


def command_run(args):
    if args.plots:
        plots.require_matplotlib(TOOL)
    try:
        formats = plots.parse_formats(args.format)
        held = take_lock(args.results, "run")
    except (ValueError, lock.Busy) as error:
        return fail(str(error))
    try:
        try:
            plan = build_plan(args)
            tables = args.best_known or summary.default_tables(REPO)
            read_best_known(tables)
        except (PlanError, summary.SummaryError) as error:
            return fail(str(error))
        provenance.record(args.results, args.bin, [run.program for run in plan.runs])
        print(f"experiment: {len(plan.runs)} runs in {args.results}, {args.jobs} at a time",
              file=sys.stderr)
        try:
            local.run_local(plan, args.results, args.bin, args.jobs, args.retry_failed)
        except local.Stopped as stopped:
            rows.collect(args.results, plan)
            return 128 + stopped.signum
        table, _ = rows.collect(args.results, plan)
        print(f"experiment: results in {os.path.join(args.results, 'results.csv')}",
              file=sys.stderr)
        write_summary(args.results, tables)
        if args.plots:
            plot_results(args.results, args.bin, formats, args.axis, tables)
        return report_failures(table)
    finally:
        lock.release(held)


SBATCH_VALUE = re.compile(r"^[A-Za-z0-9_.,:=@/+-]+$")


def command_slurm(args):
    for value in [args.time, args.partition] + args.sbatch:
        if value and not SBATCH_VALUE.match(value):
            return fail(f"'{value}' is not a plain sbatch value")
    if any(not option.startswith("--") for option in args.sbatch):
        return fail("--sbatch takes long sbatch options, e.g. --sbatch --qos=short")
    try:
        held = take_lock(args.results, "slurm")
    except lock.Busy as error:
        return fail(str(error))
    try:
        try:
            plan = build_plan(args)
        except PlanError as error:
            return fail(str(error))
        checkout = os.path.abspath(args.checkout)
        bin_dir = os.path.abspath(args.bin) if args.bin else os.path.join(checkout, "build",
                                                                           "bin")
        provenance.record(args.results, bin_dir, [run.program for run in plan.runs])
        try:
            # The lock is let go once the script is written: the array's tasks share it.
            job, _ = slurm.submit(plan, os.path.abspath(args.results),
                                  slurm.Script(args.python, checkout, bin_dir),
                                  args.chunk, args.wait, args.time, args.partition,
                                  args.sbatch, before_submit=lambda: lock.release(held))
        except RuntimeError as error:
            return fail(str(error))
        if not args.wait:
            print(f"experiment: when the job has ended: tools/experiment collect "
                  f"{args.results}", file=sys.stderr)
            return 0
        table, missing = rows.collect(args.results, plan)
        if missing:
            return fail(f"{len(missing)} runs have no row (first: {missing[0]}); see "
                        f"{os.path.join(args.results, 'slurm')}", 1)
        print(f"experiment: job {job} ended; results in "
              f"{os.path.join(args.results, 'results.csv')}", file=sys.stderr)
        report_failures(table)
        return 0
    finally:
        if not held.closed:
            lock.release(held)


def load_plan(results):
    return Plan.load(os.path.join(results, "plan.json"))


def command_collect(args):
    try:
        plan = load_plan(args.results)
    except PlanError as error:
        return fail(str(error))
    table, missing = rows.collect(args.results, plan)
    print(f"experiment: {len(table)} of {len(plan.runs)} runs in "
          f"{os.path.join(args.results, 'results.csv')}", file=sys.stderr)
    if missing:
        return fail(f"{len(missing)} runs have no row yet (first: {missing[0]})", 1)
    report_failures(table)  # names them; every run has its row, so the collection is done
    return 0


def command_task(args):
    try:
        held = lock.hold(args.results, "task", shared=True)
    except lock.Busy as error:
        return fail(str(error))
    try:
        return slurm.run_task(load_plan(args.results), args.results, args.bin, args.index,
                              args.chunk)
    except PlanError as error:
        return fail(str(error))
    finally:
        lock.release(held, shared=True)


def results_folder(path):
    if os.path.isfile(path):
        path = os.path.dirname(os.path.abspath(path))
    if not os.path.isfile(os.path.join(path, "results.csv")):
        raise PlanError(f"no results.csv in '{path}'")
    return path


def command_summary(args):
    try:
        results = results_folder(args.results)
        write_summary(results, args.best_known or summary.default_tables(REPO))
    except (PlanError, summary.SummaryError) as error:
        return fail(str(error))
    return 0


def checker_report(bin_dir, instance, service, solution, limit=()):
    command = [os.path.join(bin_dir, "check_solution"), "-i", instance, "-ST", str(service),
               "-f", solution, "--json", *limit]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode == 2:
        raise RuntimeError(f"check_solution: {done.stderr.strip()}")
    return json.loads(done.stdout)


def read_output(results, key):
    with open(os.path.join(results, "runs", key, "out.txt"), encoding="utf-8",
              errors="replace") as source:
        return source.read()


def final_figures(row):
    return {"distance": summary.number(row.get("distance")),
            "time": summary.number(row.get("best_time"))}


def plot_results(results, bin_dir, formats, axis="cost", tables=()):
    """Per instance: the convergence of all its runs, the route map of its best run,
    and its day plan when the visits spread over several days."""
    plan = load_plan(results)
    known = read_best_known(tables)
    table = {r["run"]: r for r in rows.read_csv(os.path.join(results, "results.csv"))}
    folder = os.path.join(results, "plots")
    os.makedirs(folder, exist_ok=True)
    written = []
    labels = compare.short_labels(list(dict.fromkeys(run.config for run in plan.runs)))

    def each_format(stem, draw):
        for extension in formats:
            path = os.path.join(folder, f"{stem}.{extension}")
            draw(path)
            written.append(path)

    for instance in dict.fromkeys(run.instance for run in plan.runs):
        runs = [run for run in plan.runs if run.instance == instance and run.key in table]
        outputs = []
        for run in runs:
            label = f"{labels[run.config]} s{run.seed}"
            outputs.append((label, read_output(results, run.key), final_figures(table[run.key])))
        if not outputs:
            continue
        reference = known.get(instance.lower())
        each_format(f"{instance}-convergence", lambda path: plots.convergence(
            outputs, path, f"{instance}: best solution over CPU time", axis, reference))
        good = [run for run in runs if summary.counts(table[run.key])]
        if not good:
            continue
        best = min(good, key=lambda r: (int(table[r.key]["routes"]),
                                        float(table[r.key]["distance"])))
        report = checker_report(bin_dir, best.path, best.service,
                                os.path.join(results, "runs", best.key, "sol.txt"),
                                execute.limit_options(best))
        label = f"{instance}, {best.config} seed {best.seed}"
        if best.xy:
            coords = plots.read_xy(best.xy)
            each_format(f"{instance}-routes",
                        lambda path: plots.route_map(report, coords, path, label))
        if plots.spans_days(report):
            each_format(f"{instance}-days", lambda path: plots.day_plan(report, path, label))
    for path in written:
        print(f"experiment: wrote {path}", file=sys.stderr)
    return written


def command_plot(args):
    plots.require_matplotlib(TOOL)
    if not args.results and os.path.splitext(args.output)[1].lower().lstrip(".") \
            not in plots.FORMATS:
        return fail(f"-o {args.output}: name a .png, .pdf or .svg file")
    try:
        tables = args.best_known or summary.default_tables(REPO)
        if args.convergence:
            outputs = []
            for path in args.convergence:
                with open(path, encoding="utf-8", errors="replace") as source:
                    outputs.append((os.path.basename(os.path.dirname(path)) or path,
                                    source.read(), None))
            plots.convergence(outputs, args.output, axis="cost")
        elif args.routes or args.days:
            if not (args.instance and args.service is not None):
                return fail("--routes and --days need -i INSTANCE and -ST SERVICE")
            report = checker_report(args.bin, args.instance, args.service,
                                    args.routes or args.days)
            if args.routes:
                if not args.xy:
                    return fail("--routes needs --xy FILE (the coordinates side file)")
                plots.route_map(report, plots.read_xy(args.xy), args.output)
            else:
                plots.day_plan(report, args.output)
        elif args.results:
            plot_results(results_folder(args.results), args.bin,
                         plots.parse_formats(args.format), args.axis, tables)
            return 0
        else:
            return fail("give a results folder, or --convergence, --routes or --days")
    except (RuntimeError, PlanError, KeyError, ValueError, summary.SummaryError) as error:
        return fail(str(error))
    print(f"experiment: wrote {args.output}", file=sys.stderr)
    return 0


def anytime_curves(results, comparison, grid):
    """The per-class means of the anytime plot: per configuration, at each grid
    time, the routes above the fewest any run reached on the instance and the gap
    (%) of the route time to the lowest any run reached, from the "best" lines of
    the first try of every paired run."""
    per_class = {}
    for instance in comparison.instances:
        curves = {}
        for config, runs in comparison.paired[instance].items():
            for row in runs:
                tries = plots.best_lines(read_output(results, row["run"]))
                curves.setdefault(config, []).append(tries[0] if tries else [])
        points = [p for runs in curves.values() for run in runs for p in run]
        if not points:
            continue
        fewest = min(p[1] for p in points)
        lowest = min(p[2] for p in points)
        group = per_class.setdefault(summary.instance_class(instance) or "other", {})
        for config, runs in curves.items():
            for run in runs:
                excess, gap = [], []
                for t in grid:
                    reached = [p for p in run if p[0] <= t]
                    if reached:
                        excess.append(reached[-1][1] - fewest)
                        gap.append(100.0 * (reached[-1][2] - lowest) / lowest)
                    else:
                        excess.append(None)
                        gap.append(None)
                group.setdefault(comparison.labels[config], []).append((excess, gap))
    means = {}
    for name, by_label in sorted(per_class.items()):
        means[name] = {}
        for label, runs in by_label.items():
            excess = [column_mean([r[0][k] for r in runs]) for k in range(len(grid))]
            gap = [column_mean([r[1][k] for r in runs]) for k in range(len(grid))]
            means[name][label] = (excess, gap)
    return means


def column_mean(values):
    """The mean at a grid time, once every run has a solution (None before)."""
    return None if None in values or not values else sum(values) / len(values)


def time_grid(results, comparison, points=48):
    longest = 0.0
    for instance in comparison.instances:
        for runs in comparison.paired[instance].values():
            for row in runs:
                text = read_output(results, row["run"])
                longest = max(longest, plots.time_limit(text) or 0.0,
                              summary.number(row.get("best_time")) or 0.0)
    longest = max(longest, 2 * plots.EARLIEST)
    low, high = math.log10(plots.EARLIEST), math.log10(longest)
    return [10 ** (low + (high - low) * k / (points - 1)) for k in range(points)]


def command_compare(args):
    plots.require_module(TOOL, "scipy", "python3-scipy", "the comparison's tests")
    if args.plots:
        plots.require_matplotlib(TOOL)
    try:
        results = results_folder(args.results)
        formats = plots.parse_formats(args.format)
        tables = args.best_known or summary.default_tables(REPO)
        known = read_best_known(tables)
        table = rows.read_csv(os.path.join(results, "results.csv"))
        comparison = compare.Comparison(table, args.config, args.figure,
                                        instance_limits(results, known))
    except (PlanError, summary.SummaryError, compare.CompareError, ValueError) as error:
        return fail(str(error))
    folder = args.output or os.path.join(results, "compare")
    os.makedirs(folder, exist_ok=True)
    text = comparison.markdown()
    for name, content in (("compare.md", text), ("compare.csv", comparison.csv()),
                          ("compare-classes.csv", comparison.classes_csv()),
                          ("compare-tests.csv", comparison.tests_csv())):
        rows.write_atomically(os.path.join(folder, name), content)
    print(text, end="")
    if args.plots:
        written = []
        ratios = {}
        for config in comparison.configs:
            values = []
            for instance in comparison.instances:
                best = min(comparison.by_key[(instance, c)][f"{args.figure}_mean"]
                           for c in comparison.configs)
                mine = comparison.by_key[(instance, config)][f"{args.figure}_mean"]
                values.append(mine / best if best > 0 else 1.0)
            ratios[comparison.labels[config]] = values
        for extension in formats:
            path = os.path.join(folder, f"profile.{extension}")
            plots.performance_profile(ratios, path, args.figure)
            written.append(path)
        grid = time_grid(results, comparison)
        curves = anytime_curves(results, comparison, grid)
        if curves:
            for extension in formats:
                path = os.path.join(folder, f"anytime.{extension}")
                plots.anytime(curves, path, grid)
                written.append(path)
        for path in written:
            print(f"experiment: wrote {path}", file=sys.stderr)
    print(f"experiment: tables in {folder}", file=sys.stderr)
    return 0


def add_format(parser, what):
    parser.add_argument("--format", default="png", metavar="LIST",
                        help=f"{what}: png, pdf, svg or several, comma-separated "
                             "(default: %(default)s)")


def parser():
    main = argparse.ArgumentParser(
        prog="experiment", description=__doc__, epilog=EXAMPLE,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    main.add_argument("--version", action="version",
                      version=f"experiment {toolkit_version()}")
    commands = main.add_subparsers(dest="command", metavar="COMMAND", required=True)

    run = commands.add_parser(
        "run", help="run a plan on the local cores",
        description="Runs instances x programs x seeds x option sets, N solvers at a time; "
                    "one CSV row per run in RESULTS/results.csv (a rerun skips the runs "
                    "that have a row made on the same instance content), then the summary "
                    "(and with --plots the plots). One runner at a time per results folder. "
                    "SIGINT or SIGTERM stops the batch within about a second (status 128+N); "
                    "the runs that were cut have no row and a rerun makes them.",
        epilog=EXAMPLE, formatter_class=argparse.RawDescriptionHelpFormatter)
    plan_arguments(run)
    run.add_argument("--jobs", type=int, default=local.default_jobs(), metavar="N",
                     help="solvers at a time (default: the cores, %(default)s)")
    run.add_argument("--retry-failed", action="store_true",
                     help="run again the runs whose row has a non-zero status")
    run.add_argument("--best-known", action="append", default=[], metavar="FILE",
                     help="best-known table(s) for the summary (default: the tables "
                          "under data/)")
    run.add_argument("--plots", action="store_true", help="also write RESULTS/plots/")
    run.add_argument("--axis", choices=["cost", "distance"], default="cost",
                     help="the convergence plots' lower axis (default: %(default)s)")
    add_format(run, "the pictures' formats")
    run.set_defaults(handler=command_run)

    batch = commands.add_parser(
        "slurm", help="run a plan as a Slurm job array",
        description="Writes RESULTS/slurm/job.sh, an sbatch --array job over the plan "
                    "(each task runs a chunk of runs and writes their row files), and "
                    "submits it. With --wait it blocks until the array ends and collects "
                    "the rows into RESULTS/results.csv.")
    plan_arguments(batch, bin_default=None)
    batch.add_argument("--wait", action="store_true", help="wait for the array, then collect")
    batch.add_argument("--chunk", type=int, default=0, metavar="K",
                       help="runs per array task (default 1, more above 1000 runs)")
    batch.add_argument("--time", metavar="LIMIT", help="sbatch --time of a task")
    batch.add_argument("--partition", metavar="NAME", help="sbatch --partition")
    batch.add_argument("--sbatch", action="append", default=[], metavar="OPTION",
                       help="another sbatch option for the script, e.g. --qos=short")
    batch.add_argument("--python", default="python3", metavar="COMMAND",
                       help="the Python 3 the tasks run, as the compute nodes name it "
                            "(default: %(default)s, found on the node's PATH)")
    batch.add_argument("--checkout", default=REPO, metavar="DIR",
                       help="the checkout the tasks run tools/experiment from, as the "
                            "compute nodes see it (default: this one, %(default)s)")
    batch.set_defaults(handler=command_slurm)

    collect = commands.add_parser(
        "collect", help="merge the row files of a results folder into results.csv",
        description="Merges RESULTS/rows/*.csv in plan order into RESULTS/results.csv, "
                    "the same table a local run writes; exit status 1 while runs lack a "
                    "row, 0 once every run has one (the failed runs are named).")
    collect.add_argument("results", metavar="RESULTS")
    collect.set_defaults(handler=command_collect)

    task = commands.add_parser(
        "task", help="(used by the Slurm job script) run one chunk of a saved plan",
        description="Runs the runs INDEX*K to INDEX*K+K-1 of RESULTS/plan.json that have "
                    "no row yet. On SIGTERM the current run ends, its row is written and "
                    "marked stopped, and the task exits 143.")
    task.add_argument("results", metavar="RESULTS")
    task.add_argument("index", type=int, metavar="INDEX")
    task.add_argument("--chunk", type=int, default=1, metavar="K")
    task.add_argument("--bin", default=os.path.join(REPO, "build", "bin"), metavar="DIR")
    task.set_defaults(handler=command_task)

    summarise = commands.add_parser(
        "summary", help="summary table of a results folder (Markdown and CSV)",
        description="Per instance, program and option set: runs, feasible and stopped "
                    "runs, best/mean/sd of routes and distance, CPU seconds, the gaps to "
                    "the best-known figures; per class the CNV/CTD totals; caveats where "
                    "the route-duration limit lies below the horizon. Prints Markdown and "
                    "writes RESULTS/summary.md, summary.csv and classes.csv.")
    summarise.add_argument("results", metavar="RESULTS")
    summarise.add_argument("--best-known", action="append", default=[], metavar="FILE",
                           help="best-known table (instance, vehicles, distance; "
                                "default: the tables under data/)")
    summarise.set_defaults(handler=command_summary)

    comparing = commands.add_parser(
        "compare", help="compare configurations over the same instances and seeds",
        description="Per instance the routes, distance and cost (mean, sd, best), CPU "
                    "seconds and work of each configuration (program and option set), per "
                    "class the totals and wins, and paired tests over the instances: "
                    "Wilcoxon signed-rank for two configurations, Friedman with "
                    "Holm-corrected pairwise Wilcoxon tests for more. Prints Markdown and "
                    "writes compare.md, compare.csv, compare-classes.csv and "
                    "compare-tests.csv (and with --plots profile and anytime pictures) into "
                    "RESULTS/compare/ or --output.")
    comparing.add_argument("results", metavar="RESULTS")
    comparing.add_argument("--config", action="append", default=[], metavar="NAME",
                           help="a configuration to compare: an option set's name, a "
                                "program, or \"PROGRAM SET\"; repeat (default: all)")
    comparing.add_argument("--figure", choices=["distance", "cost"], default="distance",
                           help="the figure after routes for wins, tests and the profile "
                                "(default: %(default)s)")
    comparing.add_argument("--output", metavar="DIR", help="where the tables and pictures go")
    comparing.add_argument("--plots", action="store_true",
                           help="also the performance profile and the anytime plot")
    comparing.add_argument("--best-known", action="append", default=[], metavar="FILE")
    add_format(comparing, "the pictures' formats")
    comparing.set_defaults(handler=command_compare)

    plot = commands.add_parser(
        "plot", help="convergence, route map and day plan plots",
        description="With RESULTS: per instance the convergence of its runs, the route map "
                    "of its best run and, when its visits spread over several days, the "
                    "day plan, into RESULTS/plots/. Or one plot from given files.")
    plot.add_argument("results", nargs="?", metavar="RESULTS")
    plot.add_argument("--convergence", nargs="+", metavar="OUTPUT",
                      help="run outputs (their \"best\" lines) to draw in one figure")
    plot.add_argument("--routes", metavar="SOLUTION", help="route map of a solution file")
    plot.add_argument("--days", metavar="SOLUTION", help="day plan of a solution file")
    plot.add_argument("-i", dest="instance", metavar="INSTANCE")
    plot.add_argument("-ST", dest="service", type=float, metavar="SERVICE")
    plot.add_argument("--xy", metavar="FILE", help="coordinates side file (node x y)")
    plot.add_argument("-o", dest="output", default="plot.png", metavar="FILE",
                      help="the picture, .png, .pdf or .svg (default: %(default)s)")
    add_format(plot, "with RESULTS: the pictures' formats")
    plot.add_argument("--axis", choices=["cost", "distance"], default="cost",
                      help="with RESULTS: the convergence plots' lower axis")
    plot.add_argument("--best-known", action="append", default=[], metavar="FILE")
    plot.add_argument("--bin", default=os.path.join(REPO, "build", "bin"), metavar="DIR")
    plot.set_defaults(handler=command_plot)
    return main


def main(argv=None):
    args = parser().parse_args(argv)
    try:
        return args.handler(args)
    except BrokenPipeError:
        return 1
    except KeyboardInterrupt:
        return 130
    except OSError as error:
        where = error.filename or "writing the results"
        return fail(f"{where}: {error.strerror or error}", 1)
