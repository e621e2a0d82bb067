/*
 * Keeps a set of routes together with an index from node to route and position, and converts it
 * from and to the flat sequence of a Solution. load() rebuilds the routes by testing one customer
 * after another, and exportTo() replays what sequence() flattens. In between, insert(),
 * removeRoute() and update() change the routes and renew the index through index(). Code that
 * edits a route's nodes directly has to call update() before it relies on positions or costs.
 */
#include "SearchSolution.h"

#include "Solution.h"

namespace search {

SearchSolution::SearchSolution(const Problem& problem)
    : P(problem), routeOf(problem.numberOfCustomers, -1),
      positionOf(problem.numberOfCustomers, -1) {
    for (int k = 1; k < P.numberOfCustomers; k++)
        if (P.distDays[k] > 0)
            spaced = true;
}

// P is a reference and cannot be rebound, so the members are assigned one by one; a new data
// member has to be added here or assignment drops it.
SearchSolution& SearchSolution::operator=(const SearchSolution& other) {
    routes = other.routes;
    routeOf = other.routeOf;
    positionOf = other.positionOf;
    unplaced = other.unplaced;
    spaced = other.spaced;
    return *this;
}

void SearchSolution::load(const Solution& solution) {
    routes.clear();
    unplaced.clear();
    std::fill(routeOf.begin(), routeOf.end(), -1);
    const int n = P.numberOfCustomers;
    const int length = solution.inserted + solution.noDepots;
    // Per node: where it was taken and its service start there. A start never
    // changes once its node is taken (only later nodes follow it), so each
    // visit is tested against the earlier taken visits of its customer, as the
    // solution model tests an append.
    std::vector<bool> taken(n, false);
    std::vector<double> start(n, 0);
    auto spacingKept = [&](int x, double s) {
        if (!spaced || P.distDays[x] <= 0)
            return true;
        // Visits not taken yet are skipped here; they are tested against x when their own turn
        // comes.
        for (int k = 0; k < P.visits[x]; k++) {
            const int m = P.dummy[x][k];
            if (m != x && taken[m] && !Solution::daysApart(start[m], s, P.distDays[x]))
                return false;
        }
        return true;
    };
    Route open;
    Cursor c;
    auto close = [&]() {
        if (!open.empty()) {
            routes.push_back(open);
            routes.back().refresh(P);
            index(routeCount() - 1);
        }
        open.nodes.clear();
        c = Cursor{};
    };
    auto take = [&](int x, const Cursor& after) {
        open.nodes.push_back(x);
        c = after;
        taken[x] = true;
        start[x] = after.start;
    };
    for (int i = 1; i < length; i++) {
        const int x = solution[i];
        if (x == 0) {
            close();
            continue;
        }
        // The range test comes first because taken[x] needs a valid index. A refused customer
        // stays untaken, so a later appearance is tried again.
        if (x < 0 || x >= n || taken[x])
            continue; // not a customer, or one taken already
        Cursor next = c;
        if (appendCustomer(P.tables(), next, x) && spacingKept(x, next.start)) {
            take(x, next);
            continue;
        }
        // With 0 1 2 3 where 2 may not follow 1, route {1} is closed and 2 is tried from the
        // depot; if that fails too, the open route stays empty and 3 starts afresh.
        close(); // x breaks the route: it starts the next one, if it can
        Cursor alone;
        if (appendCustomer(P.tables(), alone, x) && spacingKept(x, alone.start))
            take(x, alone);
    }
    // The sequence need not end with a depot, so the last route may still be open.
    close();
    for (int k = 1; k < n; k++)
        if (!taken[k])
            unplaced.push_back(k);
}

std::vector<int> SearchSolution::sequence() const {
    std::vector<int> seq{0};
    for (int r = 0; r < routeCount(); r++) {
        if (r > 0)
            seq.push_back(0);
        seq.insert(seq.end(), routes[r].nodes.begin(), routes[r].nodes.end());
    }
    return seq;
}

void SearchSolution::exportTo(Solution& solution) const {
    const std::vector<int> seq = sequence();
    solution.costSoFar = 0;
    solution.currentTime = 0;
    solution.noDepots = 0;
    solution[0] = 0;
    solution.vehicleUsed[0] = 0;
    solution.tot_quantity[0] = 0;
    solution.startService[0] = 0;
    solution.twUsed[0] = 0;
    for (int i = 1; i < static_cast<int>(seq.size()); i++) {
        const int x = seq[i];
        solution[i] = x;
        if (x == 0) {
            solution.noDepots++;
            solution.ComputeCostSoFar(i, 0.0, 0);
            continue;
        }
        const int tw = solution.checkFeasibility(x, i);
        // The routes keep the rules the test applies; a refusal would be a fault
        // of this search, and the window it would have used is the best guess.
        solution.ComputeCostSoFar(i, P.startTW[x][tw < 0 ? 0 : tw], tw < 0 ? 0 : tw);
    }
    // sequence() puts no depot after the last route, so its return leg is added here.
    const int last = seq.back();
    solution.costSoFar += P.distanceMatrix[last][0] + P.service;
    // The depot counts as inserted, so inserted + noDepots is the length load() reads: 0 1 2 0 3
    // gives 4 + 1 = 5.
    solution.inserted = P.numberOfCustomers;
}

double SearchSolution::cost() const {
    double total = 0;
    for (const Route& r : routes)
        total += r.cost;
    return total;
}

// Missing customers weigh most: 10 routes with none unplaced beat 9 routes with one unplaced.
bool SearchSolution::betterThan(const SearchSolution& other) const {
    if (unplaced.size() != other.unplaced.size())
        return unplaced.size() < other.unplaced.size();
    if (routeCount() != other.routeCount())
        return routeCount() < other.routeCount();
    return cost() < other.cost() - COST_EPSILON;
}

void SearchSolution::index(int r) {
    const Route& route = routes[r];
    for (int p = 0; p < route.size(); p++) {
        routeOf[route.nodes[p]] = r;
        positionOf[route.nodes[p]] = p;
    }
}

void SearchSolution::update(int r) {
    routes[r].refresh(P);
    index(r);
}

void SearchSolution::dropEmptyRoutes() {
    int kept = 0;
    for (int r = 0; r < routeCount(); r++) {
        if (routes[r].empty())
            continue;
        if (kept != r)
            routes[kept] = std::move(routes[r]);
        kept++;
    }
    if (kept == routeCount())
        return;
    routes.resize(kept);
    for (int r = 0; r < kept; r++)
        index(r);
}

// Routes behind r move down by one, so higher route numbers held by a caller go stale. The removed
// customers keep their old positionOf; only routeOf = -1 marks them.
void SearchSolution::removeRoute(int r) {
    for (int x : routes[r].nodes) {
        routeOf[x] = -1;
        unplaced.push_back(x);
    }
    routes[r].nodes.clear();
    dropEmptyRoutes();
}

// unplaced is left alone, so a caller placing a waiting customer takes it off that list itself.
void SearchSolution::insert(int node, int r, int p) {
    if (r == routeCount())
        routes.emplace_back();
    routes[r].nodes.insert(routes[r].nodes.begin() + p, node);
    update(r);
}

} // namespace search
