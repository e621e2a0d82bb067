/*
 * Drives every move through one cycle: a plan is evaluated against the attached solution's cached
 * route states, and apply then rebuilds only the routes it names. The operators come in through
 * improveBy, which accepts by route count and then cost, while removal, insertion pricing and the
 * perturbation steps use evaluate directly and decide for themselves. Since all of them share the
 * solution and its evaluator, attach must come before any move.
 */
#include "LocalSearch.h"

#include <algorithm>
#include <memory>

#include "Random.h"

namespace search {

LocalSearch::LocalSearch(const Problem& problem, const Neighbours& n, Random* random)
    : P(problem), neighbours(n), rnd(random) {}

// Sums the change over the plan's routes and stops at the first broken rule, so delta and
// routeChange mean something only when it returns true.
bool LocalSearch::evaluate(const Plan& plan, double& delta, int& routeChange) {
    MoveEvaluator& E = *evaluator_;
    E.begin();
    delta = 0;
    routeChange = 0;
    // The new customers of every changed route first (a move is mostly refused
    // there), then the kept suffixes.
    Cursor cursors[2];
    for (int k = 0; k < plan.count; k++) {
        const RoutePlan& r = plan.routes[k];
        if (!E.enter(r.route, r.keep, r.segments, r.count, cursors[k]))
            return false;
    }
    for (int k = 0; k < plan.count; k++) {
        const RoutePlan& r = plan.routes[k];
        double cost;
        if (!E.finish(r.route, r.from, cursors[k], cost))
            return false;
        // Size of the route under the plan: with 5 customers, keep 2, one segment of 2 and from 3
        // it is 2 + 2 + (5 - 3) = 6. Zero marks a route the move empties.
        int size = r.keep;
        for (int t = 0; t < r.count; t++)
            size += r.segments[t].count;
        if (r.route >= 0) {
            size += S_->routes[r.route].size() - r.from;
            delta += cost - S_->routes[r.route].cost;
        } else {
            delta += cost;
        }
        if (r.route >= 0 && size == 0)
            routeChange--;
        if (r.route < 0 && size > 0)
            routeChange++;
    }
    // Spacing comes last because two visits may both move, and their new starts are known only
    // once both routes are walked.
    return !S_->spaced || E.spacingHolds();
}

void LocalSearch::apply(const Plan& plan) {
    SearchSolution& s = *S_;
    // Both new contents are built before any route is touched, because the plan's segments point
    // into the routes' own node arrays.
    scratch_.resize(2);
    for (int k = 0; k < plan.count; k++) {
        const RoutePlan& r = plan.routes[k];
        std::vector<int>& nodes = scratch_[k];
        nodes.clear();
        const Route* base = r.route >= 0 ? &s.routes[r.route] : nullptr;
        if (base)
            nodes.insert(nodes.end(), base->nodes.begin(), base->nodes.begin() + r.keep);
        for (int t = 0; t < r.count; t++) {
            const Segment& g = r.segments[t];
            for (int q = 0; q < g.count; q++)
                nodes.push_back(g.nodes[g.reversed ? g.count - 1 - q : q]);
        }
        if (base)
            nodes.insert(nodes.end(), base->nodes.begin() + r.from, base->nodes.end());
    }
    // Nodes leave their old routes first; the new contents index them again.
    for (int k = 0; k < plan.count; k++)
        if (plan.routes[k].route >= 0)
            for (int x : s.routes[plan.routes[k].route].nodes)
                s.routeOf[x] = -1;
    // Starts only after both routes are cleared: otherwise a customer passing from the second
    // route to the first would lose the index it has just been given.
    for (int k = 0; k < plan.count; k++) {
        int route = plan.routes[k].route;
        if (route < 0) {
            route = s.routeCount();
            s.routes.emplace_back();
        }
        s.routes[route].nodes.swap(scratch_[k]);
        s.update(route);
    }
    // Left to the end, since the plan names routes by their index before the move.
    s.dropEmptyRoutes();
}

bool LocalSearch::improveBy(const Plan& plan) {
    double delta;
    int routeChange;
    if (!evaluate(plan, delta, routeChange))
        return false;
    // A saved route is worth any added cost. At an equal count the cost must fall by more than
    // COST_EPSILON, so rounding noise cannot keep the search accepting moves forever.
    if (routeChange < 0 || (routeChange == 0 && delta < -COST_EPSILON)) {
        apply(plan);
        return true;
    }
    return false;
}

bool LocalSearch::removeNode(int node) {
    SearchSolution& s = *S_;
    const int r = s.routeOf[node], i = s.positionOf[node];
    Plan plan;
    // A plan with no segment: positions [0, i) are followed directly by [i + 1, size), which
    // leaves out node alone.
    plan.add(r, i, i + 1);
    double delta;
    int change;
    if (!evaluate(plan, delta, change))
        return false;
    apply(plan);
    s.unplaced.push_back(node);
    return true;
}

bool LocalSearch::insertionCost(int node, int r, int p, double& delta) {
    Plan plan;
    // keep = from = p drops nothing, so node lands before the customer now at p. The segment
    // points at the parameter, which outlives the evaluation.
    plan.add(r, p, p).add(&node, 1);
    int change;
    return evaluate(plan, delta, change);
}

bool LocalSearch::bestInsertion(int node, int& route, int& position, double& added,
                                bool allowNewRoute) {
    SearchSolution& s = *S_;
    bool found = false;
    double delta;
    for (int r = 0; r < s.routeCount(); r++) {
        for (int p = 0; p <= s.routes[r].size(); p++) {
            // A later place must be cheaper by more than COST_EPSILON, so near ties keep the first
            // one found.
            if (insertionCost(node, r, p, delta) && (!found || delta < added - COST_EPSILON)) {
                found = true;
                route = r;
                position = p;
                added = delta;
            }
        }
    }
    // A new route is priced only when every existing one refuses, even if it would have been
    // cheaper. The returned index routeCount() is one past the last route.
    if (!found && allowNewRoute && insertionCost(node, -1, 0, delta)) {
        found = true;
        route = s.routeCount();
        position = 0;
        added = delta;
    }
    return found;
}

bool LocalSearch::improveNode(int u) {
    for (int v : neighbours.of(u)) {
        if (!S_->placed(u))
            return false;
        if (!S_->placed(v))
            continue;
        // Cheaper operators are not preferred by gain: the first improving move wins. Returning at
        // once matters, as it may have changed the routes and positions of u and v.
        if (relocate(*this, u, v) || exchange(*this, u, v) || orOpt(*this, u, v) ||
            twoOptStar(*this, u, v) || crossExchange(*this, u, v) || search::swapStar(*this, u, v))
            return true;
    }
    return false;
}

void LocalSearch::attach(SearchSolution& s) {
    S_ = &s;
    if (evaluator_)
        evaluator_->attach(s);
    else
        evaluator_.reset(new MoveEvaluator(s));
}

void LocalSearch::run(SearchSolution& s) {
    attach(s);
    const int n = P.numberOfCustomers;
    bool improved = true;
    // Ends after a full pass without a gain. The drawn values are shifted by 1 because customers
    // start at node 1, and each customer is retried until none of its moves helps.
    while (improved) {
        improved = false;
        long* order = rnd->generate_array(n - 1);
        for (int k = 0; k < n - 1; k++) {
            const int u = static_cast<int>(order[k]) + 1;
            while (S_->placed(u) && improveNode(u))
                improved = true;
        }
        delete[] order;
    }
}

} // namespace search
