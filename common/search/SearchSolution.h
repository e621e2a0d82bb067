#ifndef SEARCH_SEARCH_SOLUTION_H
#define SEARCH_SEARCH_SOLUTION_H

#include <vector>

#include "Route.h"

class Solution;

namespace search {

// A solution as the local search works on it: its routes in sequence order,
// where each node stands, and the customers not placed yet. Routes are never
// empty between moves.
class SearchSolution {
  public:
    explicit SearchSolution(const Problem& problem);
    SearchSolution(const SearchSolution&) = default;
    // Copies the routes of a solution of the same instance.
    SearchSolution& operator=(const SearchSolution& other);

    // Takes the routes of a solution's sequence (complete or not). A route that
    // breaks a rule of this search (the day spacing against the visits before
    // it included) is split where it breaks; a customer no route can start
    // with, or one that appears again, is left unplaced.
    void load(const Solution& solution);
    // Writes the routes into solution the way a construction appends them:
    // sequence, per-position state, cost, noDepots and inserted. Requires every
    // customer placed.
    void exportTo(Solution& solution) const;
    // The node sequence: the depot, then the routes separated by the depot.
    std::vector<int> sequence() const;

    int routeCount() const { return static_cast<int>(routes.size()); }
    double cost() const;
    // Fewer routes first, then a lower cost (by more than a rounding error).
    bool betterThan(const SearchSolution& other) const;
    bool complete() const { return unplaced.empty(); }

    // Service start of a placed node.
    double startOf(int node) const { return routes[routeOf[node]].after[positionOf[node]].start; }
    bool placed(int node) const { return routeOf[node] >= 0; }

    // After the nodes of route r have changed: its states and the node index.
    void update(int r);
    // Drops the empty routes (the node index follows).
    void dropEmptyRoutes();
    // Takes route r out: its customers become unplaced.
    void removeRoute(int r);
    // Inserts node at position p of route r (r = routeCount() opens a new route).
    void insert(int node, int r, int p);

    const Problem& P;
    std::vector<Route> routes;   // in sequence order
    std::vector<int> routeOf;    // per node: its route (-1: not placed; the depot: -1)
    std::vector<int> positionOf; // per node: its position in the route
    std::vector<int> unplaced;   // customers in no route
    bool spaced = false;         // some customer has a day spacing to keep

  private:
    void index(int r);
};

// Rounding allowance of cost comparisons: route times are sums of a few hundred
// terms of minutes.
constexpr double COST_EPSILON = 1e-7;

} // namespace search

#endif
