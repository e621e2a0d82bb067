#!/usr/bin/env python3
"""Writes a random instance in the solvers' format, for stress runs.

    scripts/random_instance.py SEED [CUSTOMERS] [VEHICLES] [WINDOWS] > instance.txt

Customers get 1 to 3 visits, windows spread over a few days, sometimes a required
vehicle; the travel times are Euclidean distances of random points (asymmetric with
a small random surcharge when the seed is odd).
"""
import argparse
import math
import random


def positive(text):
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError(f"expected a whole number of at least 1, not {text}")
    return value


def main():
    parser = argparse.ArgumentParser(
        prog="random_instance.py", description=__doc__.split("\n\n")[0] + " " +
        " ".join(__doc__.split("\n\n")[2].split()))
    parser.add_argument("seed", type=int, help="the seed of the random stream")
    parser.add_argument("customers", type=positive, nargs="?", default=12,
                        help="customers besides the depot (default 12)")
    parser.add_argument("vehicles", type=positive, nargs="?", default=3,
                        help="vehicles (default 3)")
    parser.add_argument("windows", type=positive, nargs="?", default=3,
                        help="window pairs per record (default 3)")
    args = parser.parse_args()
    seed, customers, vehicles, windows = args.seed, args.customers, args.vehicles, args.windows
    rng = random.Random(seed)
    days = rng.randint(1, 5)
    horizon = 1440 * days
    records = [[0, 0, 0, 0] + [0, horizon] + [0, 0] * (windows - 1)]
    for c in range(1, customers + 1):
        visits = min(rng.choice([1, 1, 1, 2, 3]), windows)
        used = rng.randint(visits, windows) if visits > 1 else rng.randint(1, windows)
        if visits > 1 and math.ceil(used / visits) * (visits - 1) > used:
            visits = 1
        pairs = []
        for _ in range(used):
            start = rng.randint(0, horizon - 120)
            pairs.append([start, start + rng.randint(30, 300)])
        pairs.sort()
        pairs += [[0, 0]] * (windows - used)
        vehicle = rng.choice([0, 0, 0, rng.randint(1, vehicles)])
        records.append([c, rng.randint(1, 30), vehicle, visits] + sum(pairs, []))
    points = [(rng.uniform(0, 100), rng.uniform(0, 100)) for _ in records]
    asym = seed % 2 == 1
    print(len(records), vehicles, windows)
    for r in records:
        print(" ".join(str(v) for v in r))
    for a in points:
        row = []
        for b in points:
            d = math.dist(a, b)
            if asym and a != b:
                d += rng.uniform(0, 5)
            row.append(f"{d:.6f}")
        print(" ".join(row))
    print(" ".join(str(rng.randint(40, 120)) for _ in range(vehicles)))


if __name__ == "__main__":
    main()
