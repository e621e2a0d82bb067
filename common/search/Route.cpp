/*
 * Replays the nodes from a fresh cursor to fill the caches that moves start from, so it must run
 * after any change to nodes.
 */
#include "Route.h"

#include <algorithm>
#include <climits>

namespace search {

void Route::refresh(const Problem& P) {
    const NodeTables& T = P.tables();
    const int n = size();
    after.resize(n);
    slack.resize(n + 1);
    loadBefore.resize(n + 1);
    Cursor c;
    int load = 0;
    for (int p = 0; p < n; p++) {
        loadBefore[p] = load;
        load += P.demand[nodes[p]];
        appendCustomer(T, c, nodes[p]);
        after[p] = c;
    }
    loadBefore[n] = load;
    slack[n] = INT_MAX;
    // Filled from the back: rooms 5, 2, 4 give slack 2, 2, 4.
    for (int p = n - 1; p >= 0; p--)
        slack[p] = std::min(slack[p + 1], P.capacity[after[p].vehicle] - after[p].load);
    cost = routeTime(P, c);
}

} // namespace search
