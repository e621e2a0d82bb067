/*
 * Checks a node sequence against the routing rules from scratch, walking it once from left to
 * right and stopping at the first broken rule. Start time, load and vehicle at a position follow
 * from the position before, and zeros separate the routes. flatten and routesOf convert between a
 * list of routes and such a sequence.
 */
#include "LiteralRoutes.h"

#include <cmath>
#include <sstream>

#include "LiteralSolution.h"

namespace literal_routes {

namespace {

constexpr double DAY = 1440.0;

} // namespace

// The sequence must hold at least the opening depot. A prefix can be evaluated too: the return
// from its last node is added as if it ended there. After a failure, cost and routes hold the sums
// up to that position.
Evaluation evaluate(const Problem& P, const std::vector<int>& seq) {
    Evaluation e;
    const int L = static_cast<int>(seq.size());
    e.start.assign(L, 0);
    std::vector<int> vehicle(L, 0), load(L, 0);
    std::vector<bool> seen(P.numberOfCustomers, false);
    auto fail = [&](const char* rule, int i) {
        std::ostringstream out;
        out << rule << " at position " << i << " (node " << seq[i] << ")";
        e.feasible = false;
        e.broken = out.str();
        return e;
    };
    int depot = 0; // position of the depot entry that opened the route
    for (int i = 1; i < L; i++) {
        const int j = seq[i];
        const int y = seq[i - 1];
        // Load and vehicle stay 0 at a depot entry, which is what resets them for the next route.
        if (j == 0) {
            e.cost += P.distanceMatrix[y][0] + P.service;
            e.routes++;
            depot = i;
            continue;
        }
        if (j < 0 || j >= P.numberOfCustomers || seen[j])
            return fail("not a node or repeated", i);
        seen[j] = true;
        const int rv = vehicle[i - 1];
        const int cv = P.vehicle[j];
        if (!(cv == rv || rv == 0 || cv == 0))
            return fail("vehicle", i);
        // The first customer that requires a vehicle fixes it for the rest of the route, and the
        // load gathered so far must fit it as well.
        const int type = rv != 0 ? rv : cv;
        if (static_cast<long long>(P.demand[j]) + load[i - 1] > P.capacity[type])
            return fail("capacity", i);
        double s;
        if (y == 0) {
            // A route's first customer: no window or duration test; the vehicle
            // leaves late enough to arrive at the start of window 0 if it can.
            const double g = P.startTW[j][0] - P.distanceMatrix[0][j];
            // Opening 100 and distance 10 give departure 90 and start 100; opening 5 gives
            // departure 0 and start 10.
            if (g > 0) {
                e.start[i - 1] = g;
                s = P.startTW[j][0];
            } else {
                e.start[i - 1] = 0;
                s = P.distanceMatrix[0][j];
            }
        } else {
            const double departure = e.start[depot];
            const double a = e.start[i - 1] + P.distanceMatrix[y][j] + P.service;
            int tw = 0;
            for (; tw < P.maxTW; tw++) {
                if (P.endTW[j][tw] == 0)
                    continue;
                // The first fitting window wins, and its end is exclusive: with windows 100 to 200
                // and 300 to 400, arrival at 200 waits until 300.
                if (P.startTW[j][tw] >= a || P.endTW[j][tw] > a)
                    break;
            }
            if (tw == P.maxTW)
                return fail("window", i);
            s = P.startTW[j][tw] > a ? P.startTW[j][tw]
                                     : e.start[i - 1] + P.distanceMatrix[y][j] + P.service;
            if (!(s + P.service + P.distanceMatrix[j][0] - departure <= P.duration))
                return fail("duration", i);
        }
        if (!literal::depotAccepts(P, s + P.distanceMatrix[j][0] + P.service, e.start[depot]))
            return fail("return", i);
        if (P.distDays[j] > 0) {
            for (int z = 1; z < i; z++) {
                if (seq[z] == 0 || P.original[seq[z]] != P.original[j])
                    continue;
                // Counts whole days between starts, across all earlier routes: 1400 and 1500 are 0
                // days apart, 100 and 1600 are 1.
                const double days = std::trunc(e.start[z] / DAY - s / DAY);
                if (std::fabs(days) < P.distDays[j])
                    return fail("spacing", i);
            }
        }
        // Elapsed time, so waiting costs as much as travel.
        e.cost += s - e.start[i - 1];
        e.start[i] = s;
        load[i] = load[i - 1] + P.demand[j];
        vehicle[i] = rv != 0 ? rv : cv;
    }
    e.cost += P.distanceMatrix[seq[L - 1]][0] + P.service;
    return e;
}

std::vector<int> flatten(const std::vector<std::vector<int>>& routes) {
    std::vector<int> seq{0};
    bool first = true;
    for (const auto& r : routes) {
        if (r.empty())
            continue;
        if (!first)
            seq.push_back(0);
        first = false;
        seq.insert(seq.end(), r.begin(), r.end());
    }
    return seq;
}

// Consecutive or trailing depots leave no empty route: 0, 2, 0, 0, 3, 0 gives {2} and {3}.
std::vector<std::vector<int>> routesOf(const std::vector<int>& seq) {
    std::vector<std::vector<int>> routes(1);
    for (std::size_t p = 1; p < seq.size(); p++) {
        if (seq[p] == 0)
            routes.emplace_back();
        else
            routes.back().push_back(seq[p]);
    }
    std::vector<std::vector<int>> kept;
    for (auto& r : routes)
        if (!r.empty())
            kept.push_back(std::move(r));
    return kept;
}

} // namespace literal_routes
