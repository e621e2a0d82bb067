#ifndef SEARCH_ROUTE_ELIMINATION_H
#define SEARCH_ROUTE_ELIMINATION_H

#include <functional>
#include <vector>

#include "LocalSearch.h"

namespace search {

// Route elimination with an ejection pool: a route is taken out and its
// customers wait in the pool. One after the other (last in, first out) each is
// put at its cheapest feasible place; when no place takes it, it is inserted
// where ejecting one or two customers of the same route makes room, choosing
// the ejection whose customers have failed least often so far (each failure
// raises the customer's count), and the ejected customers join the pool. Random
// feasible moves then shake the routes. The attempt succeeds when the pool is
// empty; it is given up, and the solution restored, when stop() says so or
// after a bound of pool steps.
class RouteElimination {
  public:
    RouteElimination(LocalSearch& ls, std::function<bool()> stop);

    // Tries to remove one route of the solution attached to ls (a random one);
    // true when the solution has one route fewer, every rule kept.
    bool eliminateOne();

    int maxSteps = 3000;     // pool steps per attempt
    int shakeMoves = 100;    // random moves after each ejection
    long long ejections = 0; // ejections made

  private:
    bool placeWithEjection(int node, std::vector<int>& pool);

    LocalSearch& ls_;
    std::function<bool()> stop_;
    std::vector<int> failures_; // per node: times it found no place in this attempt
    std::vector<int> scratch_;  // a route's new middle part
};

} // namespace search

#endif
