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
// raises the customer's count; up to ejectMax customers, found by a search over
// the route's positions in order that cuts a branch as soon as its prefix
// breaks a rule, since later ejections cannot mend it), and the ejected
// customers join the pool. Random
// feasible moves then shake the routes. The attempt succeeds when the pool is
// empty; it is given up, and the solution restored, when stop() says so or
// after a bound of pool steps.
class RouteElimination {
  public:
    RouteElimination(LocalSearch& ls, std::function<bool()> stop);

    // Tries to remove one route of the solution attached to ls (a random one);
    // true when the solution has one route fewer, every rule kept.
    bool eliminateOne();

    int maxSteps = 3000;  // pool steps per attempt
    int shakeMoves = 100; // random moves after each ejection
    int ejectMax = 3;     // most customers one insertion ejects

    // Puts every customer of the pool back (as an attempt does after taking a
    // route out); true when the pool is empty. Without success the solution
    // keeps what was placed and the pool what was not.
    bool emptyPool(std::vector<int>& pool);

  private:
    bool placeWithEjection(int node, std::vector<int>& pool);
    void search(int k, const Cursor& c, int sum, int ejected);

    LocalSearch& ls_;
    std::function<bool()> stop_;
    std::vector<int> failures_; // per node: times it found no place in this attempt
    // The search for an ejection in one route: the route's customers with the
    // node to place at one position, which of them are kept so far, and the
    // best choice found.
    std::vector<int> items_;     // the route's customers and the node, in order
    int fixed_ = -1;             // index in items_ of the node to place
    std::vector<int> kept_;      // the customers kept so far
    int route_ = -1;             // the route searched
    int bestSum_ = 0;            // least failure sum found
    double bestDelta_ = 0;       // its added route time
    int bestRoute_ = -1;         // its route (-1: none found)
    std::vector<int> bestNodes_; // its new route content
};

} // namespace search

#endif
