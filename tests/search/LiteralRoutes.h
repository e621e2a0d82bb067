#ifndef LITERAL_ROUTES_H
#define LITERAL_ROUTES_H

// A whole node sequence evaluated by the model's rules in their plain form, as
// a construction appends it position after position, to check the search
// engine against: the vehicle binding and capacity, the route opener's start,
// the first reachable window and the duration limit, the return to the depot
// after every customer (the last route's included) and the day spacing against
// every earlier visit of the customer in all routes.
#include <string>
#include <vector>

#include "Problem.h"

namespace literal_routes {

struct Evaluation {
    bool feasible = true;
    double cost = 0;           // the construction's running cost, the last return included
    int routes = 1;            // depot entries after position 0, plus one
    std::string broken;        // the first rule broken, with its position and node
    std::vector<double> start; // per position: service start (at a depot: the next departure)
};

// seq[0] must be the depot; 0 separates routes; the last return is implied.
// Nodes missing from seq are not a fault (an incomplete solution).
Evaluation evaluate(const Problem& P, const std::vector<int>& seq);

// The sequence of a list of routes (no depot inside), empty routes left out.
std::vector<int> flatten(const std::vector<std::vector<int>>& routes);
// The routes of a sequence, empty ones left out.
std::vector<std::vector<int>> routesOf(const std::vector<int>& seq);

} // namespace literal_routes

#endif
