#ifndef SEARCH_HYBRID_H
#define SEARCH_HYBRID_H

#include "LocalSearch.h"

class Solution;

namespace search {

// The engine as an improvement step of another metaheuristic ("-lsx"): it
// takes a solution of that search, places what a construction left unplaced
// where the routes take it, runs the local search, and writes the result back
// when it is better (every customer placed where the given one was not, else
// fewer routes, else a lower cost).
class Hybrid {
  public:
    Hybrid(const Problem& P, Random* rnd, int mode, int neighbours);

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
    SearchSolution work_; // the solution being improved
};

} // namespace search

#endif
