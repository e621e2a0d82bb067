#ifndef NEAREST_NEIGHBOR_H
#define NEAREST_NEIGHBOR_H

#include "Random.h"
#include "Solution.h"

// Rebuilds the solution greedily, route by route, appending at each step the
// feasible unserved node of lowest score c1 * travel + c2 * waiting + c3 * urgency
// (coefficients -c1 .. -c3). When no node can start a route the run ends with a
// message naming the node and status 2.
void nearestNeighbor(Solution& solution);

// The same with coefficients -cc1 .. -cc3 and every route opened by a feasible
// unserved node drawn at random. When no unserved node can start a route the
// construction stops unfinished (inserted below the node count).
void randomizedNearestNeighbor(Random* rnd, Solution& solution);

#endif
