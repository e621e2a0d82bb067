#ifndef SEARCH_ROUTE_H
#define SEARCH_ROUTE_H

#include <vector>

#include "RouteRule.h"

namespace search {

// One route of the local search: its customers in visit order and, per
// position, the state after that customer, so that a move evaluates a route
// from the first position it changes.
class Route {
  public:
    std::vector<int> nodes;      // customers in visit order, no depot
    std::vector<Cursor> after;   // per position: the route's state after that customer
    std::vector<int> slack;      // per position p: least capacity room over positions p and later
    std::vector<int> loadBefore; // per position p: load of positions before p ([size]: the total)
    double cost = 0;             // route time: departure to return

    int size() const { return static_cast<int>(nodes.size()); }
    bool empty() const { return nodes.empty(); }
    // The state before position p (Cursor{} for p = 0).
    Cursor before(int p) const { return p == 0 ? Cursor{} : after[p - 1]; }

    // Recomputes every cached state from the nodes (which keep the rules).
    void refresh(const Problem& P);
};

} // namespace search

#endif
