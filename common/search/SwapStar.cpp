// SWAP*: customers u and v of two routes trade routes, each inserted at its
// best place in the other route (not necessarily where the other stood).
#include "LocalSearch.h"

namespace search {

namespace {

// The place of node in route r without position out that gives the lowest route
// time, or false when none is feasible.
bool bestPlace(LocalSearch& ls, int r, int out, const int* node, Plan& best, double& bestDelta) {
    const int size = ls.solution().routes[r].size();
    bool found = false;
    for (int j = -1; j < size; j++) {
        const Plan plan = replaceAt(ls.solution(), r, out, node, j);
        double delta;
        int change;
        if (ls.evaluate(plan, delta, change) && (!found || delta < bestDelta - COST_EPSILON)) {
            found = true;
            best = plan;
            bestDelta = delta;
        }
    }
    return found;
}

} // namespace

bool swapStar(LocalSearch& ls, int u, int v) {
    const SearchSolution& s = ls.solution();
    const int a = s.routeOf[u], i = s.positionOf[u];
    const int b = s.routeOf[v], j = s.positionOf[v];
    if (a == b)
        return false;
    const int* U = &s.routes[a].nodes[i];
    const int* V = &s.routes[b].nodes[j];
    Plan intoA, intoB;
    double deltaA, deltaB;
    if (!bestPlace(ls, a, i, V, intoA, deltaA) || !bestPlace(ls, b, j, U, intoB, deltaB))
        return false;
    if (!(deltaA + deltaB < -COST_EPSILON))
        return false;
    Plan plan;
    plan.count = 2;
    plan.routes[0] = intoA.routes[0];
    plan.routes[1] = intoB.routes[0];
    return ls.improveBy(plan);
}

} // namespace search
