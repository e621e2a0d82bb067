/*
 * Marks customers dead for a route by stamping them with the route's number, so raising the number
 * voids all older marks without clearing. The death list is refilled per construction and walked
 * from the front in each route. startConstruction comes before the construction's first
 * startRoute, which has to precede any marking.
 */
#include "RoutePruning.h"

RoutePruning::RoutePruning(const Problem& problem, const Placements& placements)
    : problem_(problem), tables_(problem.tables()), facts_(tables_.allFacts()),
      windows_(tables_.allWindows()), nearestIn_(tables_.allNearestIn()),
      loadsGrow_(tables_.loadsGrow()), placements_(placements), active_(tables_.pruneExact()),
      dead_(problem.numberOfCustomers, -1), retest_(problem.numberOfCustomers) {
    deathList_.reserve(tables_.deathOrder().size());
}

void RoutePruning::setSwitches(const Switches& switches) {
    switches_ = switches;
    active_ = tables_.pruneExact() && switches.deadMarks;
}

void RoutePruning::startConstruction() {
    deathList_.assign(tables_.deathOrder().begin(), tables_.deathOrder().end());
    deathKept_ = 0;
    deathNext_ = 0;
}

void RoutePruning::startRoute(int depotAt) {
    route_++;
    routeStartPos_ = depotAt;
    // Closes the gap left by placed customers. From 4, 7, 2, 9 with 7 placed and 4 and 2 marked,
    // the list reads 4, 2, 2, 9; erasing index 2 leaves 4, 2, 9.
    deathList_.erase(deathList_.begin() + static_cast<std::ptrdiff_t>(deathKept_),
                     deathList_.begin() + static_cast<std::ptrdiff_t>(deathNext_));
    deathKept_ = 0;
    deathNext_ = 0;
}

void RoutePruning::markDead(Solution& sol, int c) {
    dead_[c] = route_;
    sol.feasible[c] = false; // what its evaluation would find
}

bool RoutePruning::markDeadByDuration(Solution& sol, double departure) {
    const double duration = problem_.duration;
    bool marked = false;
    for (const int c : tables_.returnOrder()) {
        // With duration 100 and departure 20, a shortest return of 130 is dead (110 > 100), while
        // 120 just fits and ends the loop.
        if (!(tables_.shortestReturn(c) - departure > duration))
            break; // and so for every later one
        if (placements_.has(c))
            continue;
        markDead(sol, c);
        marked = true;
    }
    return marked;
}

bool RoutePruning::markDeadByTime(Solution& sol, double T) {
    const double service = problem_.service;
    bool marked = false;
    int* list = deathList_.data();
    while (deathNext_ < deathList_.size()) {
        const int c = list[deathNext_];
        if (placements_.has(c)) {
            deathNext_++; // dropped for the rest of the construction
            continue;
        }
        // The same earliest arrival and window test as deadForRoute's.
        const double earliest = T + tables_.nearestIn(c) + service;
        // With T 50, nearest arc 5 and service 10, earliest is 65: last start 60 and last end 65
        // is dead, last end 66 is not.
        if (!(tables_.lastStart(c) < earliest && tables_.lastEnd(c) <= earliest))
            break; // a later one may be dead too: it is found when evaluated
        markDead(sol, c);
        list[deathKept_++] = c;
        deathNext_++;
        marked = true;
    }
    return marked;
}

void RoutePruning::dropDead(std::vector<int>& live) const {
    int* entries = live.data();
    const int total = static_cast<int>(live.size());
    int kept = 0;
    for (int k = 0; k < total; k++) {
        entries[kept] = entries[k];
        // The comparison adds 1 or 0, so a dead entry is overwritten by the next one and the order
        // stays.
        kept += dead_[entries[k]] != route_;
    }
    live.resize(kept);
}
