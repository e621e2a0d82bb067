"""The results table: one CSV row per run, kept in a row file per run
(results/rows/KEY.csv) and merged in plan order into results/results.csv."""
import csv
import io
import os

COLUMNS = ["instance", "program", "set", "seed", "options", "status", "stopped", "routes",
           "cost", "distance", "best_time", "cpu_time", "iterations", "constructions",
           "steps", "evaluations", "check", "note", "instance_hash", "run"]


def row_path(results, key):
    return os.path.join(results, "rows", key + ".csv")


def csv_text(rows):
    text = io.StringIO()
    writer = csv.DictWriter(text, fieldnames=COLUMNS, lineterminator="\n")
    writer.writeheader()
    for row in rows:
        writer.writerow({c: row.get(c, "") for c in COLUMNS})
    return text.getvalue()


def named(error, path):
    """The OSError with the file's name: a failed write or close names none."""
    if error.filename:
        return error
    return OSError(error.errno, error.strerror or str(error), path)


def write_atomically(path, text, mode="w"):
    """Writes through a temporary file and renames it, so that a reader never
    sees half a file; a failure (a full disk) names PATH."""
    temporary = f"{path}.{os.getpid()}.tmp"
    try:
        with open(temporary, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as out:
            out.write(text)
        os.replace(temporary, path)
    except OSError as error:
        raise named(error, path) from None
    finally:
        if os.path.exists(temporary):
            os.unlink(temporary)


def write_row(results, row):
    os.makedirs(os.path.join(results, "rows"), exist_ok=True)
    write_atomically(row_path(results, row["run"]), csv_text([row]))


def read_csv(path):
    with open(path, encoding="utf-8", newline="") as source:
        return list(csv.DictReader(source))


def read_row(results, key):
    """The run's row, or None when it has none (or an unreadable one)."""
    try:
        rows = read_csv(row_path(results, key))
    except (OSError, csv.Error):
        return None
    return rows[0] if rows else None


def collect(results, plan):
    """Merges the row files of the plan into results.csv; returns (rows, keys without row)."""
    rows, missing = [], []
    for run in plan.runs:
        row = read_row(results, run.key)
        if row is None:
            missing.append(run.key)
        else:
            rows.append(row)
    write_atomically(os.path.join(results, "results.csv"), csv_text(rows))
    return rows, missing
