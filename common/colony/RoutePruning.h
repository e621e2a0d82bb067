#ifndef ROUTE_PRUNING_H
#define ROUTE_PRUNING_H

#include <cmath>
#include <limits>
#include <vector>

#include "NodeTables.h"
#include "Placements.h"
#include "Problem.h"
#include "Solution.h"

// The customers a construction need not evaluate again in the route under way.
// Exact for instances without negative (or undefined) times (the tables'
// pruneExact): within a route the service starts only grow and the load only
// grows, so a customer that cannot be reached in time from the current node
// even over its nearest predecessor, or only with a route longer than the
// duration limit, fails every later test of the route as well. Such a customer
// is marked dead for the route; its feasible flag is false meanwhile, what its
// evaluation would find. Three ways find the dead:
// - an infeasible evaluation, followed by the test of deadForRoute (a customer
//   found alive is not tested again before the answer can change);
// - deaths by time: once even the earliest arrival comes after the start and at
//   or after the end of each of a customer's windows; the customers die in the
//   tables' deathOrder, and are marked in that order without being evaluated;
// - deaths by duration: once the earliest start of its windows + service +
//   travel to the depot, less the route's departure, exceeds the duration
//   limit; marked right after the route's first customer, in returnOrder.
class RoutePruning {
  public:
    // Which of the ways are on; a test turns them off to show that they only prune.
    struct Switches {
        bool deadMarks = true;        // all of the pruning
        bool deathsByTime = true;     // the deaths by time
        bool deathsByDuration = true; // the deaths by duration
    };

    RoutePruning(const Problem& problem, const Placements& placements);
    void setSwitches(const Switches& switches);

    // Whether the construction prunes at all (the instance allows it).
    bool active() const { return active_; }
    // A construction starts: its death list is the whole death order.
    void startConstruction();
    // A route starts at the depot entry at position depotAt.
    void startRoute(int depotAt);
    // Whether customer c is dead for the route under way.
    bool isDead(int c) const { return dead_[c] == route_; }
    // Before a step from the customer at position step - 1 of sol: marks the
    // customers dead by time (and, right after the route's first customer, by
    // duration); true when it marked any.
    inline bool markDeaths(Solution& sol, int step);
    // After an infeasible evaluation of customer c from the customer at
    // position step - 1: marks c dead when it stays infeasible for the rest of the route.
    inline void testAfterFailure(const Solution& sol, int step, int c);
    // Takes the customers marked dead off the route's live list (without a branch per node).
    void dropDead(std::vector<int>& live) const;

  private:
    // Whether node c, infeasible now, stays infeasible for the rest of the route.
    inline bool deadForRoute(const Solution& sol, int step, int c);
    bool markDeadByTime(Solution& sol, double T);
    bool markDeadByDuration(Solution& sol, double departure);
    void markDead(Solution& sol, int c);

    const Problem& problem_;   // the instance
    const NodeTables& tables_; // its pruning bounds and death orders
    // What deadForRoute reads of the tables, read directly (one load less per test).
    const NodeTables::NodeFacts* facts_;
    const NodeTables::Window* windows_;
    const double* nearestIn_;
    const bool loadsGrow_;
    const Placements& placements_; // what the construction has placed
    Switches switches_;            // the ways that are on
    bool active_ = false;          // the instance allows the pruning and it is on
    std::vector<long long> dead_;  // per node: the route number it is dead for
    long long route_ = 0;          // number of the route under way, over all constructions
    int routeStartPos_ = 0;        // position of the depot that opened the route
    // When a node found alive need not be tested again in the route.
    struct Retest {
        long long route = -1; // the route of the last test
        double from = 0;      // the service start of the ant's node from which to test again
    };
    std::vector<Retest> retest_;
    // The death order of this construction: placed customers are dropped from
    // it as they are met. Entries before deathKept_ are marked in this route,
    // those from deathNext_ on are not yet; the gap between is closed at a route start.
    std::vector<int> deathList_;
    std::size_t deathKept_ = 0;
    std::size_t deathNext_ = 0;
};

inline bool RoutePruning::markDeaths(Solution& sol, int step) {
    // Right after the route's first customer its departure is known.
    const bool late = switches_.deathsByDuration && step == routeStartPos_ + 2 &&
                      markDeadByDuration(sol, sol.startService[routeStartPos_]);
    const bool early = switches_.deathsByTime && markDeadByTime(sol, sol.startService[step - 1]);
    return early || late;
}

[[gnu::always_inline]] inline void RoutePruning::testAfterFailure(const Solution& sol, int step,
                                                                  int c) {
    if (!(retest_[c].route == route_ && sol.startService[step - 1] < retest_[c].from) &&
        deadForRoute(sol, step, c))
        dead_[c] = route_;
}

[[gnu::always_inline]] inline bool RoutePruning::deadForRoute(const Solution& sol, int step,
                                                              int c) {
    const Problem& P = problem_;
    // A route keeps the vehicle it is bound to, and its load only grows.
    const int rv = sol.vehicleUsed[step - 1];
    const int cv = P.vehicle[c];
    if (!(cv == rv || rv == 0 || cv == 0))
        return true;
    if (loadsGrow_ && (rv != 0 || cv != 0) &&
        static_cast<long long>(P.demand[c]) + sol.tot_quantity[step - 1] >
            P.capacity[rv != 0 ? rv : cv])
        return true;
    // Every later arrival at c in this route is at least this.
    const double earliest = sol.startService[step - 1] + nearestIn_[c] + P.service;
    // The window that decides a later test is reachable from earliest too; its
    // service start is at least the later of its start and earliest.
    double start = std::numeric_limits<double>::infinity();
    double change = std::numeric_limits<double>::infinity(); // where a reachable window closes
    const NodeTables::Window* windows = windows_ + facts_[c].firstWindow;
    for (int t = 0; t < facts_[c].windows; t++) {
        const NodeTables::Window& w = windows[t];
        if (w.start >= earliest || w.end > earliest) {
            start = std::min(start, std::max(w.start, earliest));
            change = std::min(change, std::max(w.start, w.end));
        }
    }
    if (std::isinf(start))
        return true;
    const double departure = sol.startService[routeStartPos_];
    const double toDepot = facts_[c].toDepot; // distanceMatrix[c][0]
    if (start + P.service + toDepot - departure > P.duration)
        return true;
    // Not dead: the answer cannot change before the earliest arrival passes the
    // end of a reachable window or the latest start the duration allows. The
    // test is not repeated before then (a test skipped only forgoes a pruning).
    change = std::min(change, departure + P.duration - P.service - toDepot);
    retest_[c] =
        Retest{route_, change - nearestIn_[c] - P.service - 1e-6 * (1 + std::fabs(change))};
    return false;
}

#endif
