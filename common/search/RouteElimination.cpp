#include "RouteElimination.h"

#include <algorithm>
#include <climits>

#include "Perturbation.h"
#include "Random.h"

namespace search {

RouteElimination::RouteElimination(LocalSearch& ls, std::function<bool()> stop)
    : ls_(ls), stop_(std::move(stop)) {}

bool RouteElimination::eliminateOne() {
    SearchSolution& s = ls_.solution();
    if (s.routeCount() <= 1)
        return false;
    const SearchSolution saved = s;
    failures_.assign(ls_.P.numberOfCustomers, 1);
    int r = static_cast<int>(ls_.rnd->next() * s.routeCount());
    if (r >= s.routeCount())
        r = s.routeCount() - 1;
    s.removeRoute(r);
    std::vector<int> pool;
    pool.swap(s.unplaced);
    for (int step = 0; !pool.empty(); step++) {
        if (step >= maxSteps || stop_()) {
            s = saved;
            ls_.attach(s);
            return false;
        }
        const int x = pool.back();
        pool.pop_back();
        int route, position;
        double added;
        if (ls_.bestInsertion(x, route, position, added, false)) {
            s.insert(x, route, position);
            continue;
        }
        failures_[x]++;
        if (!placeWithEjection(x, pool)) {
            pool.insert(pool.begin(), x); // no ejection makes room now: try it later
            continue;
        }
        randomMoves(ls_, shakeMoves);
    }
    return true;
}

// Inserts node after position j of some route, ejecting the customers at
// positions e1 (and e2, when e2 >= 0) of that route: the feasible choice of
// least summed failure count, then of least added route time.
bool RouteElimination::placeWithEjection(int node, std::vector<int>& pool) {
    SearchSolution& s = ls_.solution();
    const Problem& P = ls_.P;
    int maxCapacity = 0;
    for (int v = 0; v <= P.numberOfVehicles; v++)
        maxCapacity = std::max(maxCapacity, P.capacity[v]);
    int bestSum = INT_MAX;
    double bestDelta = 0;
    int bestRoute = -1;
    std::vector<int> bestNodes;
    for (int r = 0; r < s.routeCount(); r++) {
        const Route& R = s.routes[r];
        const int m = R.size();
        for (int e1 = 0; e1 < m; e1++) {
            for (int e2 = -1; e2 < m; e2++) {
                if (e2 >= 0 && e2 <= e1)
                    continue;
                const int sum = failures_[R.nodes[e1]] + (e2 >= 0 ? failures_[R.nodes[e2]] : 0);
                if (sum > bestSum)
                    continue;
                const int load = R.loadBefore[m] - P.demand[R.nodes[e1]] -
                                 (e2 >= 0 ? P.demand[R.nodes[e2]] : 0) + P.demand[node];
                if (load > maxCapacity)
                    continue;
                const int last = e2 >= 0 ? e2 : e1;
                for (int j = -1; j < m; j++) {
                    if (j == e1 || j == e2)
                        continue;
                    // The new route: positions [0, first) kept, then the rebuilt
                    // middle, then positions after the last change kept.
                    const int first = std::min(e1, j + 1);
                    const int end = std::max(last + 1, j + 1);
                    scratch_.clear();
                    if (j + 1 == first) // node goes before every kept customer rebuilt
                        scratch_.push_back(node);
                    for (int q = first; q < end; q++) {
                        if (q != e1 && q != e2)
                            scratch_.push_back(R.nodes[q]);
                        if (q == j && j + 1 != first)
                            scratch_.push_back(node);
                    }
                    Plan plan;
                    plan.add(r, first, end).add(scratch_.data(), static_cast<int>(scratch_.size()));
                    double delta;
                    int change;
                    if (!ls_.evaluate(plan, delta, change))
                        continue;
                    if (sum < bestSum || delta < bestDelta - COST_EPSILON) {
                        bestSum = sum;
                        bestDelta = delta;
                        bestRoute = r;
                        bestNodes.assign(R.nodes.begin(), R.nodes.begin() + first);
                        bestNodes.insert(bestNodes.end(), scratch_.begin(), scratch_.end());
                        bestNodes.insert(bestNodes.end(), R.nodes.begin() + end, R.nodes.end());
                    }
                }
            }
        }
    }
    if (bestRoute < 0)
        return false;
    Route& R = s.routes[bestRoute];
    for (int x : R.nodes)
        s.routeOf[x] = -1;
    for (int x : R.nodes)
        if (std::find(bestNodes.begin(), bestNodes.end(), x) == bestNodes.end())
            pool.push_back(x);
    R.nodes = bestNodes;
    s.update(bestRoute);
    ejections++;
    return true;
}

} // namespace search
