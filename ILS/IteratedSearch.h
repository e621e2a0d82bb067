#ifndef ILS_ITERATED_SEARCH_H
#define ILS_ITERATED_SEARCH_H

#include "ControlILS.h"
#include "LocalSearch.h"
#include "RouteElimination.h"
#include "Solution.h"

// One try of ils: a start solution improved by the local search, route
// elimination for a share of the time, then iterated local search for route
// time: ruin and recreate around a random customer, local search, and
// acceptance of a result within a shrinking threshold above the best. Every new
// best is reported; at the end best holds the best solution of the try.
class IteratedSearch {
  public:
    IteratedSearch(Control_ils& control, Problem& problem, Random* rnd);

    // Runs the try; false when no complete start could be built.
    bool run(Solution& best);

    long long evaluations() const { return ls_.evaluations(); }

  private:
    bool start(search::SearchSolution& s);
    void eliminateRoutes(search::SearchSolution& s);
    void lowerRouteTime(search::SearchSolution& s);
    // Reports s when it beats the best of the try; publish makes it the best.
    void report(const search::SearchSolution& s);
    void publish(const search::SearchSolution& s);
    double elapsedShare();

    Control_ils& control_;
    Problem& P;
    Random* rnd_;
    search::Neighbours neighbours_;
    search::LocalSearch ls_;
    search::SearchSolution best_;        // best of the try
    Solution reported_;                  // the best as a sequence, for the reports
    search::RouteElimination placement_; // puts back what a perturbation took out
};

#endif
