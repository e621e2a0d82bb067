#include "Exhaustive.h"

#include <algorithm>
#include <cmath>

#include "LiteralRoutes.h"

namespace exhaustive {

namespace {

// Every set of routes over the nodes left: the first node left opens the next
// route (so each set of routes is met once, in one route order), the route
// takes any further nodes in any order, then closes.
class Enumerator {
  public:
    Enumerator(const Problem& P, Optimum& best)
        : P_(P), best_(best), used_(P.numberOfCustomers, false) {
        used_[0] = true;
    }

    void run() { openRoute(); }

  private:
    int firstUnused() const {
        for (int k = 1; k < P_.numberOfCustomers; k++)
            if (!used_[k])
                return k;
        return -1;
    }

    // Each route holds its lowest node; the routes follow in the order of their lowest nodes.
    void openRoute() {
        const int low = firstUnused();
        if (low < 0) {
            evaluate();
            return;
        }
        routes_.emplace_back();
        lows_.push_back(low);
        extend();
        routes_.pop_back();
        lows_.pop_back();
    }

    void extend() {
        std::vector<int>& route = routes_.back();
        const int low = lows_.back();
        if (!route.empty() && std::find(route.begin(), route.end(), low) != route.end())
            openRoute();
        for (int k = low; k < P_.numberOfCustomers; k++) {
            if (used_[k])
                continue;
            used_[k] = true;
            routes_.back().push_back(k);
            // A prefix that breaks a rule breaks it in every completion.
            if (literal_routes::evaluate(P_, literal_routes::flatten(routes_)).feasible)
                extend();
            routes_.back().pop_back();
            used_[k] = false;
        }
    }

    void evaluate() {
        const std::vector<int> seq = literal_routes::flatten(routes_);
        best_.tried++;
        const literal_routes::Evaluation e = literal_routes::evaluate(P_, seq);
        if (!e.feasible)
            return;
        const bool fewer = !best_.found || e.routes < best_.routes;
        const bool same = best_.found && e.routes == best_.routes;
        if (fewer || (same && e.cost < best_.cost - COST_TIE)) {
            best_.found = true;
            best_.routes = e.routes;
            best_.cost = e.cost;
            best_.sequence = seq;
            best_.optimal = 1;
        } else if (same && std::fabs(e.cost - best_.cost) <= COST_TIE) {
            best_.optimal++;
        }
    }

    const Problem& P_;
    Optimum& best_;
    std::vector<bool> used_;
    std::vector<std::vector<int>> routes_;
    std::vector<int> lows_;
};

} // namespace

Optimum solve(const Problem& P) {
    Optimum best;
    Enumerator(P, best).run();
    return best;
}

} // namespace exhaustive
