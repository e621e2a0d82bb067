#ifndef SEARCH_EXHAUSTIVE_H
#define SEARCH_EXHAUSTIVE_H

// The optimum of a tiny instance by trying every solution: every partition of
// the nodes into routes and every order within each route, each sequence
// evaluated by the plain rules (LiteralRoutes). Fewer routes first, then a
// lower cost. Meant for up to about 8 nodes besides the depot.
#include <vector>

#include "Problem.h"

namespace exhaustive {

struct Optimum {
    bool found = false;        // some solution keeps every rule
    int routes = 0;            // its route count
    double cost = 0;           // its cost, as the plain evaluation sums it
    std::vector<int> sequence; // one optimal sequence (the first met)
    long long tried = 0;       // complete sequences evaluated
    int optimal = 0;           // how many solutions (route sets) share the optimum
};

// Costs closer than this count as equal.
constexpr double COST_TIE = 1e-6;

Optimum solve(const Problem& P);

} // namespace exhaustive

#endif
