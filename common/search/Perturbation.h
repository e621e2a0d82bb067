#ifndef SEARCH_PERTURBATION_H
#define SEARCH_PERTURBATION_H

#include "LocalSearch.h"

namespace search {

// Diversification steps on the solution attached to a local search. Every
// draw comes from the run's random stream.

// Feasible random moves: count times, a random customer and one of its
// neighbours are joined by a relocate or an exchange (chosen at random) when
// that keeps every rule and does not add a route, whatever it costs.
void randomMoves(LocalSearch& ls, int count);

// Ruin: removes a random customer and up to size - 1 of its nearest neighbours
// (each only where its route keeps the rules without it) into the unplaced
// customers.
void ruin(LocalSearch& ls, int size);

// Puts every unplaced customer at its cheapest feasible place in random order;
// with allowNewRoutes, one no route takes opens a new route. Returns whether
// every customer is placed.
bool recreate(LocalSearch& ls, bool allowNewRoutes);

} // namespace search

#endif
