#ifndef SEARCH_PLAN_H
#define SEARCH_PLAN_H

#include "MoveEvaluator.h"
#include "SearchSolution.h"

namespace search {

// The new content of one route a move changes: its positions [0, keep), up to
// three segments, then its positions [from, size). route -1 opens a new route.
struct RoutePlan {
    int route = -1;
    int keep = 0;
    Segment segments[3] = {};
    int count = 0;
    int from = 0;

    RoutePlan& add(const int* nodes, int n, bool reversed = false) {
        if (n > 0)
            segments[count++] = Segment{nodes, n, reversed};
        return *this;
    }
};

// A move: the new contents of the one or two routes it changes.
struct Plan {
    RoutePlan routes[2];
    int count = 0;

    RoutePlan& add(int route, int keep, int from) {
        RoutePlan& r = routes[count++];
        r = RoutePlan{};
        r.route = route;
        r.keep = keep;
        r.from = from;
        return r;
    }
};

// The shapes of the operators' moves, for the operators, their tests and
// benchmarks. The plans point into the routes of s: valid until s changes.

// The block of count nodes at position i of route a to just after position j
// of route b (j = -1: to its front), reversed or not. Same-route moves need j
// outside the block.
Plan moveBlock(const SearchSolution& s, int a, int i, int count, int b, int j, bool reversed);

// The nodes at position i of route a and position j of route b trade places.
Plan exchangeAt(const SearchSolution& s, int a, int i, int b, int j);

// Route a keeps [0, i) and takes b's tail from j; b keeps [0, j) and takes a's
// tail from i (2-opt*).
Plan swapTails(const SearchSolution& s, int a, int i, int b, int j);

// Route r without the customer at position out, with node inserted just after
// position j (of the route as it is; j = -1: at its front; j = out: in out's
// place), as SWAP* places a customer.
Plan replaceAt(const SearchSolution& s, int r, int out, const int* node, int j);

} // namespace search

#endif
