#ifndef SOLUTION_CHECKER_H
#define SOLUTION_CHECKER_H

#include <string>
#include <vector>

#include "Violation.h"

class Problem;

// Recomputes a solution from its node sequence alone: it walks the routes (0
// separates them, the return after the last route is implied), tests every
// visit against the vehicle, capacity, window, duration and day-spacing rules,
// tests that every node appears exactly once, sums the cost the way the
// programs do and the travelled distance (matrix entries only), and records
// every route and visit. It keeps its own per-position state and shares nothing
// with the solvers' solution model.
class SolutionChecker {
  public:
    explicit SolutionChecker(const Problem& problem);

    // sequence[0] must be the depot.
    CheckResult check(const std::vector<int>& sequence);

  private:
    void closeRoute(int i);
    void checkReturn(int i);
    void endRoute();
    void recordVisit(int i, double distance, double arrival, int window);
    void openRoute(int i);
    void continueRoute(int i);
    bool reachWindow(int node, double a, double& start, bool& waited, int& index) const;
    void noteVisit(int i);
    void checkCapacity(int i, int type, long long load);
    void checkDaySpacing(int i);
    void checkMissing();
    void report(const char* rule, int i, const std::string& detail, bool withNode = true);

    const Problem& problem_;
    std::vector<int> seq_;        // the sequence being checked
    std::vector<double> start_;   // per position: service start (at a depot: departure), min
    std::vector<long long> load_; // per position: load of the route so far, units
    std::vector<int> vehicle_;    // per position: vehicle the route is bound to (0: none)
    std::vector<int> seenAt_;     // per node: first position holding it (-1: not yet)
    int route_ = 1;               // number of the route being walked, from 1
    int departure_ = 0;           // position of the depot entry that opened the route
    int prev_ = 0;                // last position holding a node of the instance
    CheckResult result_;          // violations, cost and routes found so far
};

#endif
