/*
 * Shakes a solution without asking for a gain: random moves are applied whenever feasible, while
 * ruin fills the solution's unplaced list and recreate empties it again as far as the rules allow.
 */
#include "Perturbation.h"

#include <algorithm>

#include "Random.h"

namespace search {

namespace {

int draw(Random* rnd, int n) {
    // Scales to 0..n - 1; the clamp below covers a product that reaches n.
    const int k = static_cast<int>(rnd->next() * n);
    return k < n ? k : n - 1;
}

// Applies plan when it keeps every rule and adds no route.
bool applyIfFeasible(LocalSearch& ls, const Plan& plan) {
    double delta;
    int change;
    if (!ls.evaluate(plan, delta, change) || change > 0)
        return false;
    ls.apply(plan);
    return true;
}

} // namespace

void randomMoves(LocalSearch& ls, int count) {
    SearchSolution& s = ls.solution();
    const int n = ls.P.numberOfCustomers;
    for (int t = 0; t < count; t++) {
        const int u = 1 + draw(ls.rnd, n - 1);
        const std::vector<int>& near = ls.neighbours.of(u);
        if (near.empty() || !s.placed(u))
            continue;
        const int v = near[draw(ls.rnd, static_cast<int>(near.size()))];
        // Drawn before v is tested, so the amount of random numbers used does not depend on
        // whether v is placed.
        const bool swap = ls.rnd->next() < 0.5;
        if (!s.placed(v))
            continue;
        const int a = s.routeOf[u], i = s.positionOf[u];
        const int b = s.routeOf[v], j = s.positionOf[v];
        Plan plan;
        if (swap && a != b) {
            plan = exchangeAt(s, a, i, b, j);
        } else if (!swap && !(a == b && j == i - 1)) {
            // Here j = i - 1 is excluded above, because u already follows v and the move would
            // change nothing.
            plan = moveBlock(s, a, i, 1, b, j, false);
        } else {
            continue;
        }
        applyIfFeasible(ls, plan);
    }
}

bool recreate(LocalSearch& ls, bool allowNewRoutes) {
    SearchSolution& s = ls.solution();
    std::vector<int> pool;
    // Emptying the list first lets it collect just the customers that are refused below.
    pool.swap(s.unplaced);
    // A random order (forward Fisher-Yates over the pool).
    for (int k = 0; k + 1 < static_cast<int>(pool.size()); k++)
        std::swap(pool[k], pool[k + draw(ls.rnd, static_cast<int>(pool.size()) - k)]);
    for (int x : pool) {
        int r, p;
        double added;
        // Each insertion is made before the next customer is priced, so the random order shapes
        // the result.
        if (ls.bestInsertion(x, r, p, added, allowNewRoutes))
            s.insert(x, r, p);
        else
            s.unplaced.push_back(x);
    }
    return s.unplaced.empty();
}

void ruin(LocalSearch& ls, int size) {
    SearchSolution& s = ls.solution();
    const int n = ls.P.numberOfCustomers;
    const int c = 1 + draw(ls.rnd, n - 1);
    std::vector<int> removed{c};
    for (int v : ls.neighbours.of(c)) {
        if (static_cast<int>(removed.size()) >= size)
            break;
        removed.push_back(v);
    }
    for (int x : removed)
        if (s.placed(x))
            ls.removeNode(x);
}

} // namespace search
