#ifndef SEARCH_HYBRID_H
#define SEARCH_HYBRID_H

#include <functional>

#include "LocalSearch.h"
#include "RouteElimination.h"

class Solution;

namespace search {

// The engine as an improvement step of another metaheuristic ("-lsx"): it
// takes a solution of that search, places what a construction left unplaced
// (through the ejection pool of route elimination, for a bounded number of
// steps, without opening a route), runs the local search, and writes the
// result back when it is better (every customer placed where the given one was
// not, else fewer routes, else a lower cost).
class Hybrid {
  public:
    // stop: whether the run's time is up (ends a placement early).
    Hybrid(const Problem& P, Random* rnd, int mode, int neighbours, std::function<bool()> stop);

    // 1: the iteration best (ts: each construction), 2: every ant's solution.
    int mode() const { return mode_; }
    // Improves solution in place; true when it was changed.
    bool improve(Solution& solution);
    long long evaluations() const { return ls_.evaluations(); }

  private:
    const Problem& P;
    int mode_;
    Neighbours neighbours_;
    LocalSearch ls_;
    SearchSolution work_;        // the solution being improved
    RouteElimination placement_; // places the customers a construction left out
};

} // namespace search

#endif
