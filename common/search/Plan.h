#ifndef SEARCH_PLAN_H
#define SEARCH_PLAN_H

#include "MoveEvaluator.h"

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

} // namespace search

#endif
