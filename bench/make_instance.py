#!/usr/bin/env python3
"""Writes a generated multi-visit instance for the benchmarks, in the solvers' format.

    bench/make_instance.py CUSTOMERS SEED > instance.txt

A five-day horizon; a customer has 1 to 3 visits, each with a window of one to
four hours on its own day (visit k of v on day k * 5 / v), so the visits can keep
their day spacing; Euclidean travel times of points in a 100 x 100 square; ten
vehicles of capacity 200, a few customers requiring one of them.
"""
import math
import random
import sys


def main():
    customers = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    days, vehicles, windows = 5, 10, 3
    horizon = 1440 * days
    records = [[0, 0, 0, 0, 0, horizon] + [0, 0] * (windows - 1)]
    for c in range(1, customers + 1):
        visits = rng.choice([1, 1, 2, 3])
        pairs = []
        for k in range(visits):
            day = k * days // visits
            start = 1440 * day + rng.randint(420, 900)
            pairs.append([start, start + rng.randint(60, 240)])
        pairs += [[0, 0]] * (windows - visits)
        vehicle = rng.randint(1, vehicles) if rng.random() < 0.05 else 0
        records.append([c, rng.randint(1, 20), vehicle, visits] + sum(pairs, []))
    points = [(rng.uniform(0, 100), rng.uniform(0, 100)) for _ in records]
    print(len(records), vehicles, windows)
    for r in records:
        print(" ".join(str(v) for v in r))
    for a in points:
        print(" ".join(f"{math.dist(a, b):.2f}" for b in points))
    print(" ".join("200" for _ in range(vehicles)))


if __name__ == "__main__":
    main()
