#include "Solution.h"

#include <algorithm>
#include <cmath>

#include "WorkCounters.h"

Problem* Solution::problem = nullptr;
Solution::Evaluation Solution::evaluation_;
std::vector<Solution::NodeFacts> Solution::facts_;
std::vector<Solution::Window> Solution::windows_;

void Solution::Evaluation::prepare(int positions, int nodes) {
    length = -1;
    // The per-position arrays grow with the longest sequence evaluated, which
    // stays well below the room of a solution.
    if (static_cast<int>(seq.size()) < positions) {
        for (auto* v : {&seq, &vehicleUsed, &load, &twUsed, &routeStart, &nextVisit})
            v->resize(positions);
        for (auto* v : {&startService, &term, &prefixCost, &exchangedTerm})
            v->resize(positions);
    }
    if (nodes > 0 && static_cast<int>(firstVisit.size()) < nodes) {
        firstVisit.resize(nodes);
        firstStamp.resize(nodes, 0);
        regionMark.resize(nodes, 0);
    }
}

Solution::Solution(Random* rnd, Control& control, Problem* p, int depots)
    : std::vector<int>(static_cast<std::size_t>(p->numberOfCustomers + depots), 0), rg(rnd),
      costSoFar(0), costSoFar_prov(0), currentTime(0), totNodes(p->numberOfCustomers + depots),
      noDepots(0), noDepots_prov(0), inserted(0), control_(control) {
    problem = p;
    vehicleUsed = new int[totNodes]();
    vehicleUsed_prov = new int[totNodes]();
    startService = new double[totNodes]();
    startService_prov = new double[totNodes]();
    tot_quantity = new int[totNodes]();
    tot_quantity_prov = new int[totNodes]();
    twUsed = new int[totNodes];
    twUsed_prov = new int[totNodes];
    node_prov = new int[totNodes];
    for (int k = 0; k < totNodes; k++) {
        twUsed[k] = -1;
        twUsed_prov[k] = -1;
        node_prov[k] = -1;
    }
    feasible = new bool[p->numberOfCustomers]();

    const int n = p->numberOfCustomers;
    positionOf = new int[n]();
    indexedUpTo = -1;
    routeStartAt = 0;
    evaluation_.prepare(0, n);
    const int W = p->maxTW;
    facts_.resize(static_cast<std::size_t>(n));
    std::size_t inUse = 0;
    for (int k = 0; k < n; k++)
        for (int tw = 0; tw < W; tw++)
            inUse += p->endTW[k][tw] != 0;
    windows_.resize(inUse);
    int next = 0;
    for (int k = 0; k < n; k++) {
        NodeFacts& f = facts_[k];
        const double g = p->startTW[k][0] - p->distanceMatrix[0][k];
        f = NodeFacts{p->distanceMatrix[k][0],
                      g > 0 ? p->startTW[k][0] : p->distanceMatrix[0][k],
                      static_cast<long long>(p->capacity[p->vehicle[k]]) - p->demand[k],
                      p->vehicle[k],
                      p->demand[k],
                      p->distDays[k],
                      0,
                      next,
                      false};
        for (int tw = 0; tw < W; tw++)
            if (p->endTW[k][tw] != 0) {
                windows_[next++] = Window{p->startTW[k][tw], p->endTW[k][tw], tw};
                f.windows++;
            }
    }
    // A route's first customer is served from where the cost update puts it,
    // after a departure at g or at 0; the depot's windows are listed by now.
    for (int k = 0; k < n; k++) {
        const double g = p->startTW[k][0] - p->distanceMatrix[0][k];
        facts_[k].opensInTime = returnsInTime(k, facts_[k].openerStart, g > 0 ? g : 0);
    }
}

Solution::~Solution() {
    delete[] vehicleUsed;
    delete[] vehicleUsed_prov;
    delete[] startService;
    delete[] startService_prov;
    delete[] tot_quantity;
    delete[] tot_quantity_prov;
    delete[] twUsed;
    delete[] twUsed_prov;
    delete[] node_prov;
    delete[] feasible;
    delete[] positionOf;
}

Solution::State Solution::current() {
    return State{data(), vehicleUsed, tot_quantity, startService, twUsed, &costSoFar, &currentTime};
}

Solution::State Solution::provisional() {
    return State{
        node_prov,       vehicleUsed_prov, tot_quantity_prov, startService_prov, twUsed_prov,
        &costSoFar_prov, nullptr};
}

double Solution::advance(Cursor& at, int x, int tw, double& opened) const {
    const Problem& P = *problem;
    const int y = at.node;
    const double TWstart = P.startTW[x][tw];
    at.node = x;
    if (x == 0) {
        // Closing a route: the return to the depot after the last service.
        at.vehicle = 0;
        at.load = 0;
        return P.distanceMatrix[y][0] + P.service;
    }
    if (y == 0) {
        // Opening a route: leave late enough to arrive exactly at the window start.
        const double g = TWstart - P.distanceMatrix[0][x];
        if (g > 0) {
            opened = g;
            at.start = TWstart;
        } else {
            opened = 0;
            at.start = P.distanceMatrix[0][x];
        }
        at.departure = opened;
        at.load = P.demand[x];
        at.vehicle = P.vehicle[x];
        return at.start - opened;
    }
    const double previous = at.start;
    const double a = previous + P.distanceMatrix[y][x] + P.service;
    at.start = TWstart > a ? TWstart : a;
    at.vehicle = at.vehicle != 0 ? at.vehicle : P.vehicle[x];
    at.load = at.load + P.demand[x];
    return at.start - previous;
}

int Solution::feasibility(const State& s, int j, int i, bool closing) const {
    const Problem& P = *problem;
    Cursor at{s.nodes[i - 1], s.startService[i - 1], s.vehicleUsed[i - 1], s.tot_quantity[i - 1],
              0};
    if (at.node != 0) {
        int q = i - 1; // the depot entry that opened this route
        while (s.nodes[q] != 0)
            q--;
        at.departure = s.startService[q];
    }
    double start = 0; // service start at j, for the day spacing
    const int result = windowAfter(at, j, start);

    // Day spacing against every earlier visit of the same customer, in all routes.
    if (result != -1 && P.distDays[j] > 0)
        for (int z = 0; z < i; z++)
            if (P.original[s.nodes[z]] == P.original[j] &&
                !daysApart(s.startService[z], start, P.distDays[j]))
                return -1;
    // The route must be able to close right after the customer.
    if (closing && result != -1 && j != 0 &&
        (at.node == 0 ? !facts_[j].opensInTime : !returnsInTime(j, start, at.departure)))
        return -1;
    return result;
}

void Solution::update(const State& s, int i, double TWstart, int TW) const {
    const Problem& P = *problem;
    const int x = s.nodes[i];
    const int y = s.nodes[i - 1];
    s.twUsed[i] = TW;

    if (x == 0) {
        // Closing a route: the return to the depot after the last service.
        if (s.currentTime)
            *s.currentTime = 0;
        *s.cost += P.distanceMatrix[y][0] + P.service;
        s.vehicleUsed[i] = 0;
        s.tot_quantity[i] = 0;
        return;
    }
    if (y == 0) {
        // Opening a route: leave late enough to arrive exactly at the window start.
        const double g = TWstart - P.distanceMatrix[0][x];
        if (g > 0) {
            s.startService[i - 1] = g;
            s.startService[i] = TWstart;
        } else {
            s.startService[i - 1] = 0;
            s.startService[i] = P.distanceMatrix[0][x];
        }
        *s.cost += s.startService[i] - s.startService[i - 1];
        if (s.currentTime)
            *s.currentTime = s.startService[i];
        s.tot_quantity[i] = P.demand[x];
        s.vehicleUsed[i] = P.vehicle[x];
        return;
    }
    const double a = s.startService[i - 1] + P.distanceMatrix[y][x] + P.service;
    if (TWstart > a) {
        s.startService[i] = TWstart;
        if (s.currentTime)
            *s.currentTime = TWstart;
    } else {
        s.startService[i] = s.startService[i - 1] + P.distanceMatrix[y][x] + P.service;
        if (s.currentTime)
            *s.currentTime = *s.currentTime + P.distanceMatrix[y][x] + P.service;
    }
    *s.cost += s.startService[i] - s.startService[i - 1];
    s.vehicleUsed[i] = s.vehicleUsed[i - 1] != 0 ? s.vehicleUsed[i - 1] : P.vehicle[x];
    s.tot_quantity[i] = s.tot_quantity[i - 1] + P.demand[x];
}

int Solution::checkFeasibilityProv(int j, int i) {
    return feasibility(provisional(), j, i);
}

void Solution::ComputeCostSoFar(int i, double TWstart, int TW) {
    update(current(), i, TWstart, TW);
    const int* s = data();
    if (i == 1) {
        // A construction starts over behind the leading depot.
        indexedUpTo = s[0] == 0 ? 1 : -1;
        routeStartAt = 0;
    }
    if (indexedUpTo != i) {
        indexedUpTo = -1; // a position was skipped or rewritten: no index until the next start
        return;
    }
    indexPosition(i);
}

void Solution::indexPosition(int i) {
    const int* s = data();
    const int x = s[i];
    if (x == 0) {
        routeStartAt = i;
    } else {
        const int z = positionOf[x];
        if (z >= 1 && z < i && s[z] == x) {
            indexedUpTo = -1; // a node placed twice
            return;
        }
        positionOf[x] = i;
    }
    indexedUpTo = i + 1;
}

void Solution::ComputeCostSoFarProv(int i, double TWstart, int TW) {
    update(provisional(), i, TWstart, TW);
}

void Solution::reindex(int length) {
    indexedUpTo = (*this)[0] == 0 ? 1 : -1;
    routeStartAt = 0;
    for (int p = 1; p < length && indexedUpTo == p; p++)
        indexPosition(p);
}

void Solution::chainVisits(int length) {
    const Problem& P = *problem;
    const int* s = data();
    Evaluation& E = evaluation_;
    for (int p = length - 1; p >= 1; p--) {
        const int x = s[p];
        if (x == 0 || P.distDays[x] <= 0)
            continue;
        const int c = P.original[x];
        if (E.firstStamp[c] != E.build) {
            E.firstStamp[c] = E.build;
            E.firstVisit[c] = -1;
        }
        E.nextVisit[p] = E.firstVisit[c];
        E.firstVisit[c] = p;
    }
}

void Solution::evaluateCurrent(int length) {
    const Problem& P = *problem;
    const int* s = data();
    Evaluation& E = evaluation_;
    E.prepare(length, 0);
    E.length = length;
    E.build++;
    E.vehicle0 = vehicleUsed[0];
    E.load0 = tot_quantity[0];
    std::copy(s, s + length, E.seq.begin());
    chainVisits(length);

    Cursor at{s[0], startService[0], E.vehicle0, E.load0, 0};
    E.startService[0] = startService[0];
    E.vehicleUsed[0] = E.vehicle0;
    E.load[0] = E.load0;
    E.twUsed[0] = twUsed[0];
    E.term[0] = 0;
    E.prefixCost[0] = 0;
    E.routeStart[0] = 0;
    double cost = 0;
    int route = 0;
    for (int p = 1; p < length; p++) {
        const int x = s[p];
        double start = 0;
        int tw = windowAfter(at, x, start);
        if (tw >= 0 && P.distDays[x] > 0)
            for (int z = E.firstVisit[P.original[x]]; z >= 0 && z < p; z = E.nextVisit[z])
                if (!daysApart(E.startService[z], start, P.distDays[x])) {
                    tw = -1;
                    break;
                }
        if (tw < 0) {
            E.passed = p;
            return;
        }
        const bool opens = at.node == 0 && x != 0;
        double opened = 0;
        const double term = advance(at, x, tw, opened);
        if (opens)
            E.startService[p - 1] = opened;
        E.startService[p] = x != 0 ? at.start : startService[p];
        E.vehicleUsed[p] = at.vehicle;
        E.load[p] = at.load;
        E.twUsed[p] = tw;
        E.term[p] = term;
        cost += term;
        E.prefixCost[p] = cost;
        if (x == 0)
            route = p;
        E.routeStart[p] = route;
    }
    E.passed = length;
}

// The exchange of positions i - 1 and i is re-evaluated only where it can
// change anything. The exchanged sequence equals the current one before its
// first changed position f, so the evaluation of that prefix (and its summed
// cost) is taken from the evaluation of the current sequence. After the depot
// that closes the changed routes, every later route is the same run of nodes as
// in the current sequence (shifted by one when a route was removed), and a
// route's times, loads and cost depend on its own nodes only: their terms are
// taken over and summed in order. Only the day spacing reaches across routes;
// a later visit of a customer that the changed routes also visit is tested
// again. Every sum and comparison is the one the full re-evaluation makes.
bool Solution::fastSwap(int i, int L) {
    const Problem& P = *problem;
    int* s = data();
    Evaluation& E = evaluation_;
    if (E.length != L || E.vehicle0 != vehicleUsed[0] || E.load0 != tot_quantity[0] ||
        !std::equal(s, s + L, E.seq.begin()))
        evaluateCurrent(L);

    // The exchanged sequence: positions i - 1 and i swapped, or, when that
    // empties a route, the current sequence without one depot entry (del).
    auto at = [&](int p) { return p < L ? s[p] : 0; };
    int del = -1;
    if (at(i - 2) == 0 && at(i) == 0)
        del = i; // a one-customer route moves its customer to the next route
    else if (at(i - 1) == 0 && at(i + 1) == 0)
        del = i - 1; // a one-customer route moves its customer to the previous route
    const int shift = del >= 0 ? 1 : 0;
    const int length = L - shift;
    const int f = del >= 0 ? del : i - 1; // first changed position
    const int e = del >= 0 ? del : i + 1; // from here on, position p holds s[p + shift]
    auto node = [&](int p) {
        if (del >= 0)
            return p < del ? s[p] : s[p + 1];
        return p == i - 1 ? s[i] : p == i ? s[i - 1] : s[p];
    };
    noDepots_prov = noDepots - shift;
    if (E.passed < f)
        return false; // the unchanged prefix already fails

    // Zones of the exchanged sequence: the prefix [0, f) and the later routes
    // [regionEnd, fallback) come from the evaluation of the current sequence;
    // the changed routes [f, regionEnd) and whatever follows a position that
    // failed there [fallback, length) are evaluated here, into the _prov arrays.
    int regionEnd = length;
    int fallback = length;
    auto startAt = [&](int p) {
        if (p < f)
            return E.startService[p];
        if (p < regionEnd || p >= fallback)
            return startService_prov[p];
        return E.startService[p + shift];
    };
    // Day spacing of node x starting at start at position p against the
    // customer's visits before p in the exchanged sequence.
    auto spaced = [&](int x, double start, int p) {
        for (int z = E.firstVisit[P.original[x]]; z >= 0; z = E.nextVisit[z]) {
            const int zp = del >= 0 ? (z < del ? z : z - 1) : z == i - 1 ? i : z == i ? i - 1 : z;
            if (zp < p && !daysApart(startAt(zp), start, P.distDays[x]))
                return false;
        }
        return true;
    };

    Cursor cur{s[f - 1], E.startService[f - 1], E.vehicleUsed[f - 1], E.load[f - 1], 0};
    if (cur.node != 0)
        cur.departure = E.startService[E.routeStart[f - 1]];
    double cost = E.prefixCost[f - 1];
    E.exchange++;
    // Evaluates position p from the cursor; false when it fails.
    auto evaluateAt = [&](int p) {
        const int x = node(p);
        double start = 0;
        int tw = windowAfter(cur, x, start);
        if (tw >= 0 && P.distDays[x] > 0 && !spaced(x, start, p))
            tw = -1;
        if (tw < 0)
            return false;
        const bool opens = cur.node == 0 && x != 0;
        double opened = 0;
        const double term = advance(cur, x, tw, opened);
        E.exchangedTerm[p] = term;
        cost += term;
        if (opens)
            startService_prov[p - 1] = opened;
        startService_prov[p] = cur.start;
        vehicleUsed_prov[p] = cur.vehicle;
        tot_quantity_prov[p] = cur.load;
        twUsed_prov[p] = tw;
        return true;
    };

    int p = f;
    for (; p < length; p++) {
        if (!evaluateAt(p))
            return false;
        const int x = node(p);
        if (x != 0 && P.distDays[x] > 0)
            E.regionMark[P.original[x]] = E.exchange;
        if (x == 0 && p >= e) {
            p++;
            break;
        }
    }
    regionEnd = p;
    // Without a route removed, the exchange needs a lower cost than the current
    // one. The later routes add the same terms to both sums, and a rounded sum
    // cannot decrease when its starting value grows: a cost at the end of the
    // changed routes at least the current sequence's there cannot end below the
    // current cost (when that is the evaluated one), whatever the later tests say.
    if (shift == 0 && regionEnd < length && E.passed == L) {
        const double current = E.prefixCost[L - 1] + (P.distanceMatrix[s[L - 1]][0] + P.service);
        if (cost >= E.prefixCost[regionEnd - 1] && current == costSoFar)
            return false;
    }
    for (; p < length; p++) {
        const int c = p + shift;
        if (c >= E.passed) {
            // The current sequence fails here; this one is evaluated from here on.
            fallback = p;
            if (p > regionEnd) {
                cur =
                    Cursor{s[c - 1], E.startService[c - 1], E.vehicleUsed[c - 1], E.load[c - 1], 0};
                if (cur.node != 0)
                    cur.departure = E.startService[E.routeStart[c - 1]];
            }
            for (; p < length; p++)
                if (!evaluateAt(p))
                    return false;
            break;
        }
        cost += E.term[c];
        const int x = s[c];
        if (x != 0 && P.distDays[x] > 0 && E.regionMark[P.original[x]] == E.exchange &&
            !spaced(x, E.startService[c], p))
            return false;
    }
    // The implied return after the last route is tested like a depot entry.
    Cursor last = cur;
    if (regionEnd < length && fallback == length) {
        // The last route is one of the later routes, taken from the evaluation.
        const int c = L - 1;
        last = Cursor{s[c], E.startService[c], E.vehicleUsed[c], E.load[c], 0};
        if (last.node != 0)
            last.departure = E.startService[E.routeStart[c]];
    }
    double returned = 0;
    if (windowAfter(last, 0, returned) < 0)
        return false;
    cost += P.distanceMatrix[node(length - 1)][0] + P.service;
    costSoFar_prov = cost;
    if (!(noDepots_prov < noDepots || cost < costSoFar))
        return false;

    // Take the exchanged sequence over with its evaluated state. A depot entry
    // that no route opener follows keeps its current service start.
    auto fromEvaluation = [&](int q) { return q < f || (q >= regionEnd && q < fallback); };
    auto evaluatedIndex = [&](int q) { return q < f ? q : q + shift; };
    for (int q = 0; q < length; q++) {
        if (q >= 1) {
            if (fromEvaluation(q)) {
                const int c = evaluatedIndex(q);
                vehicleUsed[q] = E.vehicleUsed[c];
                tot_quantity[q] = E.load[c];
                twUsed[q] = E.twUsed[c];
            } else {
                vehicleUsed[q] = vehicleUsed_prov[q];
                tot_quantity[q] = tot_quantity_prov[q];
                twUsed[q] = twUsed_prov[q];
            }
        }
        int from = q; // the position whose evaluation wrote the service start
        if (node(q) == 0) {
            if (q + 1 >= length || node(q + 1) == 0)
                continue;
            from = q + 1;
        }
        startService[q] =
            fromEvaluation(from) ? E.startService[evaluatedIndex(q)] : startService_prov[q];
    }
    // The kept evaluation becomes that of the sequence taken over, which passes
    // every test: its terms are the evaluated ones or, in the later routes, the
    // current sequence's, and everything else is the state just taken over. The
    // summed costs after the prefix are added again in order.
    double summed = E.prefixCost[f - 1];
    int route = E.routeStart[f - 1];
    for (int q = f; q < length; q++) {
        const double term = fromEvaluation(q) ? E.term[evaluatedIndex(q)] : E.exchangedTerm[q];
        E.term[q] = term;
        summed += term;
        E.prefixCost[q] = summed;
        if (node(q) == 0)
            route = q;
        E.routeStart[q] = route;
        E.vehicleUsed[q] = vehicleUsed[q];
        E.load[q] = tot_quantity[q];
        E.twUsed[q] = twUsed[q];
    }
    for (int q = 0; q < length; q++)
        E.startService[q] = startService[q];

    if (del >= 0) {
        for (int q = del; q < length; q++)
            s[q] = s[q + 1];
    } else {
        std::swap(s[i - 1], s[i]);
    }
    noDepots = noDepots_prov;
    costSoFar = cost;
    reindex(length);

    E.length = length;
    E.passed = length;
    std::copy(s, s + length, E.seq.begin());
    E.build++;
    chainVisits(length);
    return true;
}

bool Solution::ComputeCostSwap(int i) {
    work.evaluations++;
    return fastSwap(i, inserted + noDepots);
}

void Solution::copySolution(const Solution& orig) {
    totNodes = orig.totNodes < static_cast<int>(size()) ? orig.totNodes : static_cast<int>(size());
    for (int p = 0; p < totNodes; p++) {
        (*this)[p] = orig[p];
        twUsed[p] = orig.twUsed[p];
        startService[p] = orig.startService[p];
        vehicleUsed[p] = orig.vehicleUsed[p];
        tot_quantity[p] = orig.tot_quantity[p];
        vehicleUsed_prov[p] = orig.vehicleUsed_prov[p];
        tot_quantity_prov[p] = orig.tot_quantity_prov[p];
    }
    noDepots = orig.noDepots;
    costSoFar = orig.costSoFar;
    rg = orig.rg;
    indexedUpTo = -1;
}

void Solution::EmptySolution() {
    for (int p = 0; p < totNodes; p++) {
        (*this)[p] = 0;
        vehicleUsed[p] = 0;
        vehicleUsed_prov[p] = 0;
        startService[p] = 0;
        startService_prov[p] = 0;
        tot_quantity[p] = 0;
        tot_quantity_prov[p] = 0;
        twUsed[p] = 0;
        twUsed_prov[p] = 0;
        node_prov[p] = 0;
    }
    noDepots = 0;
    costSoFar = 0;
    indexedUpTo = -1;
}

int Solution::printedLength() const {
    const int length = problem->numberOfCustomers + noDepots;
    return length < totNodes ? length : totNodes;
}

void Solution::printHeader(std::ostream& os) const {
    os << "#sequence of " << problem->numberOfCustomers << " customers and " << noDepots + 1
       << " depots:" << std::endl;
}

void Solution::printOn(std::ostream& os) {
    printHeader(os);
    const int length = printedLength();
    for (int p = 0; p < length; p++)
        os << (*this)[p] << " ";
    os << std::endl;
}

void Solution::printOnTW(std::ostream& os) {
    printHeader(os);
    const int length = printedLength();
    for (int p = 0; p < length; p++)
        os << (*this)[p] << "\t" << twUsed[p] << std::endl;
}

void Solution::printOnAll(std::ostream& os) {
    printHeader(os);
    os << "cod\ttw\tstartTW\t\tendTW\t\tstartService\tv\tqu" << std::endl;
    const int length = printedLength();
    for (int p = 0; p < length; p++) {
        const int node = (*this)[p];
        const int tw = twUsed[p];
        // A position whose window was never set shows 0 for the window.
        const double windowStart = tw >= 0 ? problem->startTW[node][tw] : 0.0;
        const double windowEnd = tw >= 0 ? problem->endTW[node][tw] : 0.0;
        os << node << "\t" << tw << "\t" << windowStart << "\t" << windowEnd << "\t"
           << startService[p] << "\t" << vehicleUsed[p] << "\t" << tot_quantity[p] << std::endl;
    }
}
