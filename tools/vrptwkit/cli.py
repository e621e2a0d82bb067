"""tools/experiment: batch runs of the solvers, on the local cores or as a Slurm
job array, with a resumable results table, a summary against best-known figures
and plots."""
import argparse
import json
import os
import re
import subprocess
import sys

from . import local, plots, rows, slurm, summary
from .plan import Plan, PlanError

TOOLS = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
REPO = os.path.dirname(TOOLS)
TOOL = os.path.join(TOOLS, "experiment")

EXAMPLE = """example:
  tools/experiment run --programs acs,ts --seeds 1,2 --options "-t 0.5" --jobs 4 \\
      --results results/demo data/solomon/R101.txt data/solomon/RC101.txt
"""


def fail(message, status=2):
    print(f"experiment: {message}", file=sys.stderr)
    return status


def plan_arguments(parser):
    parser.add_argument("instances", nargs="*", metavar="INSTANCE",
                        help="instance files: the solvers' format, or any format "
                             "tools/convert reads (converted into RESULTS/instances)")
    parser.add_argument("--results", required=True, metavar="DIR",
                        help="results folder: results.csv, rows/, runs/, plan.json")
    parser.add_argument("--programs", default="", metavar="LIST",
                        help="comma-separated: acs, mmas, ts, nearest")
    parser.add_argument("--seeds", default="", metavar="LIST", help="e.g. 1,2,5-8")
    parser.add_argument("--options", action="append", default=[], metavar="SET",
                        help='an option set for every program, e.g. "-t 2"; repeat the '
                             "option for several sets (each set is a run)")
    parser.add_argument("--plan", metavar="FILE",
                        help="a JSON plan file (instances, programs, seeds, options)")
    parser.add_argument("--bin", default=os.path.join(REPO, "build", "bin"), metavar="DIR",
                        help="where the programs and check_solution are (default: %(default)s)")


def build_plan(args):
    from .plan import parse_seeds, split_list
    os.makedirs(args.results, exist_ok=True)
    plan = Plan.build(os.path.abspath(args.results), args.instances, split_list(args.programs),
                      parse_seeds(args.seeds), args.options, args.plan)
    plan.save(os.path.join(args.results, "plan.json"))
    return plan


def report_failures(table):
    failed = [r for r in table if r.get("status") != "0" or r.get("check") != "feasible"]
    for row in failed:
        print(f"experiment: {row['run']}: status {row.get('status')}, check "
              f"{row.get('check')}" + (f" ({row['note']})" if row.get("note") else ""),
              file=sys.stderr)
    return 1 if failed else 0


def write_summary(results, tables, quiet=False):
    known = {}
    for path in tables:
        known.update(summary.read_best_known(path))
    table = rows.read_csv(os.path.join(results, "results.csv"))
    result = summary.Summary(table, known)
    rows.write_atomically(os.path.join(results, "summary.md"), result.markdown())
    rows.write_atomically(os.path.join(results, "summary.csv"), result.csv())
    rows.write_atomically(os.path.join(results, "classes.csv"), result.classes_csv())
    if not quiet:
        print(result.markdown())
    return result


def command_run(args):
    if args.plots:
        plots.require_matplotlib(TOOL)
    try:
        plan = build_plan(args)
        tables = args.best_known or summary.default_tables(REPO)
        for path in tables:
            summary.read_best_known(path)
    except (PlanError, summary.SummaryError) as error:
        return fail(str(error))
    print(f"experiment: {len(plan.runs)} runs in {args.results}, {args.jobs} workers",
          file=sys.stderr)
    try:
        local.run_local(plan, args.results, args.bin, args.jobs, args.retry_failed)
    except KeyboardInterrupt:
        rows.collect(args.results, plan)
        return 130
    table, _ = rows.collect(args.results, plan)
    print(f"experiment: results in {os.path.join(args.results, 'results.csv')}",
          file=sys.stderr)
    write_summary(args.results, tables)
    if args.plots:
        plot_results(args.results, args.bin, args.format)
    return report_failures(table)


SBATCH_VALUE = re.compile(r"^[A-Za-z0-9_.,:=@/+-]+$")


def command_slurm(args):
    for value in [args.time, args.partition] + args.sbatch:
        if value and not SBATCH_VALUE.match(value):
            return fail(f"'{value}' is not a plain sbatch value")
    if any(not option.startswith("--") for option in args.sbatch):
        return fail("--sbatch takes long sbatch options, e.g. --sbatch --qos=short")
    try:
        plan = build_plan(args)
    except PlanError as error:
        return fail(str(error))
    try:
        job, status = slurm.submit(plan, os.path.abspath(args.results), TOOL, args.chunk,
                                   args.wait, args.time, args.partition, args.sbatch)
    except RuntimeError as error:
        return fail(str(error))
    if not args.wait:
        print(f"experiment: when the job has ended: tools/experiment collect {args.results}",
              file=sys.stderr)
        return 0
    table, missing = rows.collect(args.results, plan)
    if missing:
        return fail(f"{len(missing)} runs have no row (first: {missing[0]}); see "
                    f"{os.path.join(args.results, 'slurm')}", 1)
    print(f"experiment: job {job} ended; results in "
          f"{os.path.join(args.results, 'results.csv')}", file=sys.stderr)
    return report_failures(table) or (1 if status else 0)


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
    return report_failures(table)


def command_task(args):
    try:
        plan = load_plan(args.results)
    except PlanError as error:
        return fail(str(error))
    return slurm.run_task(plan, args.results, args.bin, args.index, args.chunk)


def command_summary(args):
    results = args.results
    if os.path.isfile(results):
        results = os.path.dirname(os.path.abspath(results))
    if not os.path.isfile(os.path.join(results, "results.csv")):
        return fail(f"no results.csv in '{args.results}'")
    try:
        write_summary(results, args.best_known or summary.default_tables(REPO))
    except summary.SummaryError as error:
        return fail(str(error))
    return 0


def checker_report(bin_dir, instance, service, solution):
    command = [os.path.join(bin_dir, "check_solution"), "-i", instance, "-ST", str(service),
               "-f", solution, "--json"]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode == 2:
        raise RuntimeError(f"check_solution: {done.stderr.strip()}")
    return json.loads(done.stdout)


def plot_results(results, bin_dir, extension):
    """Per instance: the convergence of all its runs, the route map of its best run,
    and its day plan when the visits spread over several days."""
    plan = load_plan(results)
    table = {r["run"]: r for r in rows.read_csv(os.path.join(results, "results.csv"))}
    folder = os.path.join(results, "plots")
    os.makedirs(folder, exist_ok=True)
    written = []
    for instance in dict.fromkeys(run.instance for run in plan.runs):
        runs = [run for run in plan.runs if run.instance == instance and run.key in table]
        outputs = []
        for run in runs:
            with open(os.path.join(results, "runs", run.key, "out.txt"),
                      encoding="utf-8", errors="replace") as source:
                outputs.append((f"{run.program} s{run.seed} {run.options}".strip(),
                                source.read()))
        if not outputs:
            continue
        path = os.path.join(folder, f"{instance}-convergence.{extension}")
        plots.convergence(outputs, path, f"{instance}: best solution over CPU time")
        written.append(path)
        good = [run for run in runs if table[run.key]["check"] == "feasible"]
        if not good:
            continue
        best = min(good, key=lambda r: (int(table[r.key]["routes"]),
                                        float(table[r.key]["distance"])))
        report = checker_report(bin_dir, best.path, best.service,
                                os.path.join(results, "runs", best.key, "sol.txt"))
        label = f"{instance}, {best.program} seed {best.seed}"
        if best.xy:
            path = os.path.join(folder, f"{instance}-routes.{extension}")
            plots.route_map(report, plots.read_xy(best.xy), path, label)
            written.append(path)
        if plots.spans_days(report):
            path = os.path.join(folder, f"{instance}-days.{extension}")
            plots.day_plan(report, path, label)
            written.append(path)
    for path in written:
        print(f"experiment: wrote {path}", file=sys.stderr)
    return written


def command_plot(args):
    plots.require_matplotlib(TOOL)
    try:
        if args.convergence:
            outputs = []
            for path in args.convergence:
                with open(path, encoding="utf-8", errors="replace") as source:
                    outputs.append((os.path.basename(os.path.dirname(path)) or path,
                                    source.read()))
            plots.convergence(outputs, args.output)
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
            plot_results(args.results, args.bin, args.format)
            return 0
        else:
            return fail("give a results folder, or --convergence, --routes or --days")
    except (OSError, RuntimeError, PlanError, KeyError, ValueError) as error:
        return fail(str(error))
    print(f"experiment: wrote {args.output}", file=sys.stderr)
    return 0


def parser():
    main = argparse.ArgumentParser(
        prog="experiment", description=__doc__, epilog=EXAMPLE,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = main.add_subparsers(dest="command", metavar="COMMAND", required=True)

    run = commands.add_parser(
        "run", help="run a plan on the local cores",
        description="Runs instances x programs x seeds x option sets on worker processes; "
                    "one CSV row per run in RESULTS/results.csv (a rerun skips the runs "
                    "that have a row), then the summary (and with --plots the plots).",
        epilog=EXAMPLE, formatter_class=argparse.RawDescriptionHelpFormatter)
    plan_arguments(run)
    run.add_argument("--jobs", type=int, default=local.default_jobs(), metavar="N",
                     help="worker processes (default: the cores, %(default)s)")
    run.add_argument("--retry-failed", action="store_true",
                     help="run again the runs whose row has a non-zero status")
    run.add_argument("--best-known", action="append", default=[], metavar="FILE",
                     help="best-known table(s) for the summary (default: the tables "
                          "under data/)")
    run.add_argument("--plots", action="store_true", help="also write RESULTS/plots/")
    run.add_argument("--format", choices=["png", "svg"], default="png")
    run.set_defaults(handler=command_run)

    batch = commands.add_parser(
        "slurm", help="run a plan as a Slurm job array",
        description="Writes RESULTS/slurm/job.sh, an sbatch --array job over the plan "
                    "(each task runs a chunk of runs and writes their row files), and "
                    "submits it. With --wait it blocks until the array ends and collects "
                    "the rows into RESULTS/results.csv.")
    plan_arguments(batch)
    batch.add_argument("--wait", action="store_true", help="wait for the array, then collect")
    batch.add_argument("--chunk", type=int, default=0, metavar="K",
                       help="runs per array task (default 1, more above 1000 runs)")
    batch.add_argument("--time", metavar="LIMIT", help="sbatch --time of a task")
    batch.add_argument("--partition", metavar="NAME", help="sbatch --partition")
    batch.add_argument("--sbatch", action="append", default=[], metavar="OPTION",
                       help="another sbatch option for the script, e.g. --qos=short")
    batch.set_defaults(handler=command_slurm)

    collect = commands.add_parser(
        "collect", help="merge the row files of a results folder into results.csv",
        description="Merges RESULTS/rows/*.csv in plan order into RESULTS/results.csv, "
                    "the same table a local run writes; exit status 1 while runs lack a "
                    "row or failed.")
    collect.add_argument("results", metavar="RESULTS")
    collect.set_defaults(handler=command_collect)

    task = commands.add_parser(
        "task", help="(used by the Slurm job script) run one chunk of a saved plan",
        description="Runs the runs INDEX*K to INDEX*K+K-1 of RESULTS/plan.json that have "
                    "no row yet. On SIGTERM the current run's row is still written.")
    task.add_argument("results", metavar="RESULTS")
    task.add_argument("index", type=int, metavar="INDEX")
    task.add_argument("--chunk", type=int, default=1, metavar="K")
    task.add_argument("--bin", default=os.path.join(REPO, "build", "bin"), metavar="DIR")
    task.set_defaults(handler=command_task)

    summarise = commands.add_parser(
        "summary", help="summary table of a results folder (Markdown and CSV)",
        description="Per instance and program: runs, best/mean/sd of routes and distance, "
                    "the gaps to the best-known figures; per class the CNV/CTD totals. "
                    "Prints Markdown and writes RESULTS/summary.md, summary.csv and classes.csv.")
    summarise.add_argument("results", metavar="RESULTS")
    summarise.add_argument("--best-known", action="append", default=[], metavar="FILE",
                           help="best-known table (instance, vehicles, distance; "
                                "default: the tables under data/)")
    summarise.set_defaults(handler=command_summary)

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
                      help="the picture, .png or .svg (default: %(default)s)")
    plot.add_argument("--format", choices=["png", "svg"], default="png",
                      help="with RESULTS: the pictures' format")
    plot.add_argument("--bin", default=os.path.join(REPO, "build", "bin"), metavar="DIR")
    plot.set_defaults(handler=command_plot)
    return main


def main(argv=None):
    args = parser().parse_args(argv)
    try:
        return args.handler(args)
    except BrokenPipeError:
        return 1
    except OSError as error:
        return fail(f"{error.filename or ''}: {error.strerror}", 1)
