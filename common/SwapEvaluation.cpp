#include "SwapEvaluation.h"

#include <algorithm>
#include <cassert>

SwapEvaluation::SwapEvaluation(Solution& solution)
    : sol(solution), previous(solution.swapEvaluation_) {
    const int positions = static_cast<int>(solution.size());
    const int nodes = solution.getProblem()->numberOfCustomers;
    // The per-position arrays are written before they are read; the stamps
    // must start below the first build and exchange.
    doubles.reset(new double[4 * static_cast<std::size_t>(positions)]);
    ints.reset(new int[5 * static_cast<std::size_t>(positions) + static_cast<std::size_t>(nodes)]);
    stamps.reset(new long long[2 * static_cast<std::size_t>(nodes)]());
    startService = doubles.get();
    term = startService + positions;
    prefixCost = term + positions;
    exchangedTerm = prefixCost + positions;
    vehicleUsed = ints.get();
    load = vehicleUsed + positions;
    twUsed = load + positions;
    routeStart = twUsed + positions;
    nextVisit = routeStart + positions;
    firstVisit = nextVisit + positions;
    firstStamp = stamps.get();
    regionMark = firstStamp + nodes;
    solution.swapEvaluation_ = this;
}

SwapEvaluation::~SwapEvaluation() {
    sol.swapEvaluation_ = previous;
}

bool SwapEvaluation::valid(int L) const {
    return length == L && revision == sol.revision_ && vehicle0 == sol.vehicleUsed[0] &&
           load0 == sol.tot_quantity[0];
}

void SwapEvaluation::chainVisits(int length) {
    const Problem& P = *sol.problem;
    const int* s = sol.data();
    for (int p = length - 1; p >= 1; p--) {
        const int x = s[p];
        if (x == 0 || P.distDays[x] <= 0)
            continue;
        const int c = P.original[x];
        if (firstStamp[c] != build) {
            firstStamp[c] = build;
            firstVisit[c] = -1;
        }
        nextVisit[p] = firstVisit[c];
        firstVisit[c] = p;
    }
}

void SwapEvaluation::evaluateCurrent(int L) {
    const Problem& P = *sol.problem;
    const int* s = sol.data();
    length = L;
    revision = sol.revision_;
    build++;
    vehicle0 = sol.vehicleUsed[0];
    load0 = sol.tot_quantity[0];
#ifndef NDEBUG
    seen.assign(s, s + L);
#endif
    chainVisits(L);

    Cursor at{s[0], sol.startService[0], vehicle0, load0, 0};
    startService[0] = sol.startService[0];
    vehicleUsed[0] = vehicle0;
    load[0] = load0;
    twUsed[0] = sol.twUsed[0];
    term[0] = 0;
    prefixCost[0] = 0;
    routeStart[0] = 0;
    double cost = 0;
    int route = 0;
    for (int p = 1; p < L; p++) {
        const int x = s[p];
        double start = 0;
        int tw = sol.windowAfter(at, x, start);
        if (tw >= 0 && P.distDays[x] > 0)
            for (int z = firstVisit[P.original[x]]; z >= 0 && z < p; z = nextVisit[z])
                if (!Solution::daysApart(startService[z], start, P.distDays[x])) {
                    tw = -1;
                    break;
                }
        if (tw < 0) {
            passed = p;
            return;
        }
        const bool opens = at.node == 0 && x != 0;
        double opened = 0;
        const double added = sol.advance(at, x, P.startTW[x][tw], opened);
        if (opens)
            startService[p - 1] = opened;
        startService[p] = x != 0 ? at.start : sol.startService[p];
        vehicleUsed[p] = at.vehicle;
        load[p] = at.load;
        twUsed[p] = tw;
        term[p] = added;
        cost += added;
        prefixCost[p] = cost;
        if (x == 0)
            route = p;
        routeStart[p] = route;
    }
    passed = L;
}

inline int SwapEvaluation::Exchange::node(int p) const {
    if (del >= 0)
        return p < del ? s[p] : s[p + 1];
    return p == i - 1 ? s[i] : p == i ? s[i - 1] : s[p];
}

inline int SwapEvaluation::Exchange::moved(int z) const {
    if (del >= 0)
        return z < del ? z : z - 1;
    return z == i - 1 ? i : z == i ? i - 1 : z;
}

inline void SwapEvaluation::keptCursor(int c, Cursor& at) const {
    // Set member by member: the cursor is read back at once, field by field.
    at.node = sol[c];
    at.start = startService[c];
    at.vehicle = vehicleUsed[c];
    at.load = load[c];
    at.departure = at.node != 0 ? startService[routeStart[c]] : 0;
}

inline double SwapEvaluation::startAt(const Pass& pass, int p) const {
    if (p < pass.x.f)
        return startService[p];
    if (p < pass.regionEnd || p >= pass.fallback)
        return sol.startService_prov[p];
    return startService[p + pass.x.shift];
}

inline bool SwapEvaluation::spaced(const Pass& pass, int x, double start, int p) const {
    const Problem& P = *sol.problem;
    for (int z = firstVisit[P.original[x]]; z >= 0; z = nextVisit[z]) {
        const int zp = pass.x.moved(z);
        if (zp < p && !Solution::daysApart(startAt(pass, zp), start, P.distDays[x]))
            return false;
    }
    return true;
}

inline bool SwapEvaluation::evaluateAt(Pass& pass, int p) {
    const Problem& P = *sol.problem;
    const int x = pass.x.node(p);
    double start = 0;
    int tw = sol.windowAfter(pass.cur, x, start);
    if (tw >= 0 && P.distDays[x] > 0 && !spaced(pass, x, start, p))
        tw = -1;
    if (tw < 0)
        return false;
    const bool opens = pass.cur.node == 0 && x != 0;
    double opened = 0;
    const double added = sol.advance(pass.cur, x, P.startTW[x][tw], opened);
    exchangedTerm[p] = added;
    pass.cost += added;
    if (opens)
        sol.startService_prov[p - 1] = opened;
    sol.startService_prov[p] = pass.cur.start;
    sol.vehicleUsed_prov[p] = pass.cur.vehicle;
    sol.tot_quantity_prov[p] = pass.cur.load;
    sol.twUsed_prov[p] = tw;
    return true;
}

void SwapEvaluation::exchangeOf(int i, int L, Exchange& x) const {
    const int* s = sol.data();
    auto at = [&](int p) { return p < L ? s[p] : 0; };
    int del = -1;
    if (at(i - 2) == 0 && at(i) == 0)
        del = i; // a one-customer route moves its customer to the next route
    else if (at(i - 1) == 0 && at(i + 1) == 0)
        del = i - 1; // a one-customer route moves its customer to the previous route
    x.s = s;
    x.i = i;
    x.del = del;
    x.shift = del >= 0 ? 1 : 0;
    x.length = L - x.shift;
    x.f = del >= 0 ? del : i - 1;
    x.e = del >= 0 ? del : i + 1;
}

bool SwapEvaluation::changedRoutes(Pass& pass) {
    const Problem& P = *sol.problem;
    const Exchange& x = pass.x;
    int p = x.f;
    for (; p < x.length; p++) {
        if (!evaluateAt(pass, p))
            return false;
        const int k = x.node(p);
        if (k != 0 && P.distDays[k] > 0)
            regionMark[P.original[k]] = exchanges;
        if (k == 0 && p >= x.e) {
            p++;
            break;
        }
    }
    pass.regionEnd = p;
    return true;
}

// Without a route removed, the exchange needs a lower cost than the current
// one. The later routes add the same terms to both sums, and a rounded sum
// cannot decrease when its starting value grows: a cost at the end of the
// changed routes at least the current sequence's there cannot end below the
// current cost (when that is the evaluated one), whatever the later tests say.
bool SwapEvaluation::cannotWin(const Pass& pass, int L) const {
    if (pass.x.shift != 0 || pass.regionEnd >= pass.x.length || passed != L)
        return false;
    const Problem& P = *sol.problem;
    const double current = prefixCost[L - 1] + (P.distanceMatrix[sol[L - 1]][0] + P.service);
    return pass.cost >= prefixCost[pass.regionEnd - 1] && current == sol.costSoFar;
}

bool SwapEvaluation::laterRoutes(Pass& pass) {
    const Problem& P = *sol.problem;
    const int* s = sol.data();
    const int shift = pass.x.shift;
    const int end = pass.x.length;
    for (int p = pass.regionEnd; p < end; p++) {
        const int c = p + shift;
        if (c >= passed) {
            // The current sequence fails here; the exchanged one is evaluated from here on.
            pass.fallback = p;
            if (p > pass.regionEnd)
                keptCursor(c - 1, pass.cur);
            for (; p < end; p++)
                if (!evaluateAt(pass, p))
                    return false;
            return true;
        }
        pass.cost += term[c];
        const int x = s[c];
        if (x != 0 && P.distDays[x] > 0 && regionMark[P.original[x]] == exchanges &&
            !spaced(pass, x, startService[c], p))
            return false;
    }
    return true;
}

bool SwapEvaluation::lastReturn(Pass& pass, int L) {
    const Problem& P = *sol.problem;
    // The implied return is tested like a depot entry. When the last route is
    // one of the later routes, its state comes from the kept evaluation.
    Cursor kept;
    const bool later = pass.regionEnd < pass.x.length && pass.fallback == pass.x.length;
    if (later)
        keptCursor(L - 1, kept);
    double returned = 0;
    if (sol.windowAfter(later ? kept : pass.cur, 0, returned) < 0)
        return false;
    pass.cost += P.distanceMatrix[pass.x.node(pass.x.length - 1)][0] + P.service;
    return true;
}

void SwapEvaluation::takeOver(const Pass& pass) {
    const Exchange& x = pass.x;
    const int n = x.length;
    // A depot entry that no route opener follows keeps its current service start.
    for (int q = 0; q < n; q++) {
        if (q >= 1) {
            if (fromKept(pass, q)) {
                const int c = keptIndex(pass, q);
                sol.vehicleUsed[q] = vehicleUsed[c];
                sol.tot_quantity[q] = load[c];
                sol.twUsed[q] = twUsed[c];
            } else {
                sol.vehicleUsed[q] = sol.vehicleUsed_prov[q];
                sol.tot_quantity[q] = sol.tot_quantity_prov[q];
                sol.twUsed[q] = sol.twUsed_prov[q];
            }
        }
        int from = q; // the position whose evaluation wrote the service start
        if (x.node(q) == 0) {
            if (q + 1 >= n || x.node(q + 1) == 0)
                continue;
            from = q + 1;
        }
        sol.startService[q] =
            fromKept(pass, from) ? startService[keptIndex(pass, q)] : sol.startService_prov[q];
    }
    int* s = sol.data();
    if (x.del >= 0) {
        for (int q = x.del; q < n; q++)
            s[q] = s[q + 1];
    } else {
        std::swap(s[x.i - 1], s[x.i]);
    }
    sol.noDepots = sol.noDepots_prov;
    sol.costSoFar = pass.cost;
    sol.reindex(n);
    sol.revision_++;
}

// The kept evaluation becomes that of the sequence taken over, which passes
// every test: its terms are the evaluated ones or, in the later routes, the
// current sequence's, and everything else is the state just taken over. The
// summed costs after the prefix are added again in order.
void SwapEvaluation::refresh(const Pass& pass) {
    const int* s = sol.data();
    const int f = pass.x.f;
    const int n = pass.x.length;
    double summed = prefixCost[f - 1];
    int route = routeStart[f - 1];
    for (int q = f; q < n; q++) {
        const double t = fromKept(pass, q) ? term[keptIndex(pass, q)] : exchangedTerm[q];
        term[q] = t;
        summed += t;
        prefixCost[q] = summed;
        if (s[q] == 0)
            route = q;
        routeStart[q] = route;
        vehicleUsed[q] = sol.vehicleUsed[q];
        load[q] = sol.tot_quantity[q];
        twUsed[q] = sol.twUsed[q];
    }
    std::copy(sol.startService, sol.startService + n, startService);
    length = n;
    passed = n;
    revision = sol.revision_;
#ifndef NDEBUG
    seen.assign(s, s + n);
#endif
    build++;
    chainVisits(n);
}

bool SwapEvaluation::exchange(int i, int L) {
    if (!valid(L))
        evaluateCurrent(L);
#ifndef NDEBUG
    // A write to the sequence that bypassed the solution's operations.
    assert(std::equal(seen.begin(), seen.end(), sol.data()));
#endif
    Pass pass;
    exchangeOf(i, L, pass.x);
    const Exchange& x = pass.x;
    sol.noDepots_prov = sol.noDepots - x.shift;
    if (passed < x.f)
        return false; // the unchanged prefix already fails
    pass.regionEnd = x.length;
    pass.fallback = x.length;
    keptCursor(x.f - 1, pass.cur);
    pass.cost = prefixCost[x.f - 1];
    exchanges++;

    if (!changedRoutes(pass) || cannotWin(pass, L) || !laterRoutes(pass) || !lastReturn(pass, L))
        return false;
    sol.costSoFar_prov = pass.cost;
    if (!(sol.noDepots_prov < sol.noDepots || pass.cost < sol.costSoFar))
        return false;
    takeOver(pass);
    refresh(pass);
    return true;
}
