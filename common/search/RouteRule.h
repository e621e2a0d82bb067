#ifndef SEARCH_ROUTE_RULE_H
#define SEARCH_ROUTE_RULE_H

#include "NodeTables.h"
#include "Problem.h"
#include "Solution.h"

namespace search {

// The state of a route after one of its customers: what the next customer's
// test reads. A route starts from the depot with Cursor{}.
struct Cursor {
    double start = 0;     // service start at the last customer (0 before the first)
    double departure = 0; // the route's departure from the depot
    int node = 0;         // the last customer (0: none yet)
    int load = 0;         // load of the route so far
    int vehicle = 0;      // vehicle the route is bound to so far (0: none)
};

// Appends customer x to the route in c by the model's rules, as a construction
// appends it: the vehicle binding and capacity; a route's first customer is
// served in its window 0 (leaving late enough to arrive at its start when it
// can), any other in the first window it can reach, within the duration limit;
// and the route must still be able to return right after x. Day spacing is
// tested by the caller. Returns false when x may not follow; c is then
// unspecified.
inline bool appendCustomer(const NodeTables& T, Cursor& c, int x) {
    const Problem& P = T.problem();
    const NodeTables::NodeFacts& f = T.facts(x);
    if (c.vehicle == 0) {
        if (c.load > f.room)
            return false;
    } else if (!(f.vehicle == c.vehicle || f.vehicle == 0) ||
               static_cast<long long>(f.demand) + c.load > P.capacity[c.vehicle]) {
        return false;
    }
    double start = 0;
    if (c.node == 0) {
        const double TWstart = P.startTW[x][0];
        const double g = TWstart - P.distanceMatrix[0][x];
        if (g > 0) {
            c.departure = g;
            start = TWstart;
        } else {
            c.departure = 0;
            start = P.distanceMatrix[0][x];
        }
    } else {
        const double a = c.start + P.distanceMatrix[c.node][x] + P.service;
        const NodeTables::Window* windows = T.windowsOf(x);
        int t = 0;
        for (; t < f.windows; t++) {
            const NodeTables::Window& w = windows[t];
            const bool waits = w.start >= a;
            if (waits || w.end > a) {
                start = waits ? w.start : a;
                break;
            }
        }
        if (t == f.windows || !(start + P.service + f.toDepot - c.departure <= P.duration))
            return false;
    }
    if (!T.depotAccepts(start + f.toDepot + P.service, c.departure))
        return false;
    c.start = start;
    c.node = x;
    c.load += f.demand;
    if (c.vehicle == 0)
        c.vehicle = f.vehicle;
    return true;
}

// What a route whose last customer is in c adds to the cost: the time from its
// departure to its return.
inline double routeTime(const Problem& P, const Cursor& c) {
    if (c.node == 0)
        return 0;
    return (c.start - c.departure) + (P.distanceMatrix[c.node][0] + P.service);
}

} // namespace search

#endif
