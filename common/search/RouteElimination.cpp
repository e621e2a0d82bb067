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
    int r = static_cast<int>(ls_.rnd->next() * s.routeCount());
    if (r >= s.routeCount())
        r = s.routeCount() - 1;
    s.removeRoute(r);
    std::vector<int> pool;
    pool.swap(s.unplaced);
    if (emptyPool(pool))
        return true;
    s = saved;
    ls_.attach(s);
    return false;
}

bool RouteElimination::emptyPool(std::vector<int>& pool) {
    SearchSolution& s = ls_.solution();
    failures_.assign(ls_.P.numberOfCustomers, 1);
    for (int step = 0; !pool.empty(); step++) {
        if (step >= maxSteps || stop_()) {
            s.unplaced.insert(s.unplaced.end(), pool.begin(), pool.end());
            pool.clear();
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

// Walks the items from index k on, each customer either kept (when the route
// with it still keeps the rules) or ejected (within ejectMax and while the
// failure sum stays below the best); the node to place is always kept. A
// complete choice is evaluated exactly and kept when its failure sum is lower,
// or equal with a lower added route time.
void RouteElimination::search(int k, const Cursor& c, int sum, int ejected) {
    const Problem& P = ls_.P;
    const NodeTables& T = P.tables();
    if (k == static_cast<int>(items_.size())) {
        Plan plan;
        plan.add(route_, 0, ls_.solution().routes[route_].size())
            .add(kept_.data(), static_cast<int>(kept_.size()));
        double delta;
        int change;
        if (!ls_.evaluate(plan, delta, change))
            return;
        if (bestRoute_ < 0 || sum < bestSum_ || delta < bestDelta_ - COST_EPSILON) {
            bestSum_ = sum;
            bestDelta_ = delta;
            bestRoute_ = route_;
            bestNodes_ = kept_;
        }
        return;
    }
    const int x = items_[k];
    Cursor next = c;
    if (appendCustomer(T, next, x)) {
        kept_.push_back(x);
        search(k + 1, next, sum, ejected);
        kept_.pop_back();
    } else if (k == fixed_) {
        return;
    }
    if (k != fixed_ && ejected < ejectMax) {
        const int more = sum + failures_[x];
        if (bestRoute_ < 0 || more <= bestSum_)
            search(k + 1, c, more, ejected + 1);
    }
}

// Inserts node at the place and with the ejection of one to ejectMax customers
// of the same route of least summed failure count, then of least added route
// time; the ejected customers join the pool.
bool RouteElimination::placeWithEjection(int node, std::vector<int>& pool) {
    SearchSolution& s = ls_.solution();
    bestRoute_ = -1;
    for (int r = 0; r < s.routeCount(); r++) {
        const Route& R = s.routes[r];
        route_ = r;
        for (int j = 0; j <= R.size(); j++) {
            items_.assign(R.nodes.begin(), R.nodes.begin() + j);
            items_.push_back(node);
            items_.insert(items_.end(), R.nodes.begin() + j, R.nodes.end());
            fixed_ = j;
            kept_.clear();
            search(0, Cursor{}, 0, 0);
        }
    }
    if (bestRoute_ < 0)
        return false;
    Route& R = s.routes[bestRoute_];
    for (int x : R.nodes)
        s.routeOf[x] = -1;
    for (int x : R.nodes)
        if (std::find(bestNodes_.begin(), bestNodes_.end(), x) == bestNodes_.end())
            pool.push_back(x);
    R.nodes = bestNodes_;
    s.update(bestRoute_);
    return true;
}

} // namespace search
