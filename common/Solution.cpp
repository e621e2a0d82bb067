/*
 * Holds a solution as one sequence of nodes in which 0 marks a depot, with vehicle, load, window
 * and service start in arrays parallel to the positions. These arrays exist twice, current and
 * provisional, and a State bundles one set so that feasibility and update serve both. Feasibility
 * finds a window for a node at position i and update records the node there; both read position i
 * - 1, so positions must be filled from left to right. Appending to the current set also keeps an
 * index of node positions, dropped when that order is broken.
 */
#include "Solution.h"

#include <algorithm>
#include <cmath>

#include "SwapEvaluation.h"
#include "WorkCounters.h"

// Shared by all solutions: the constructor points these at its own instance, so building a
// solution for another instance redirects the existing ones too.
Problem* Solution::problem = nullptr;
const Solution::NodeFacts* Solution::facts_ = nullptr;
const Solution::Window* Solution::windows_ = nullptr;

Solution::Solution(Random* rnd, Control& control, Problem* p, int depots)
    : std::vector<int>(static_cast<std::size_t>(p->numberOfCustomers + depots), 0), rg(rnd),
      costSoFar(0), costSoFar_prov(0), currentTime(0), totNodes(p->numberOfCustomers + depots),
      noDepots(0), noDepots_prov(0), inserted(0), control_(control) {
    problem = p;
    facts_ = p->tables().allFacts();
    windows_ = p->tables().allWindows();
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

// No current time is kept for this set; the null pointer makes update skip it.
Solution::State Solution::provisional() {
    return State{
        node_prov,       vehicleUsed_prov, tot_quantity_prov, startService_prov, twUsed_prov,
        &costSoFar_prov, nullptr};
}

// Returns the window in which j can be served at position i, or -1 if there is none, the day
// spacing is broken or, with closing set, the route could not return in time. i must be at least 1
// and position 0 a depot, or the backward scan below runs off the front.
int Solution::feasibility(const State& s, int j, int i, bool closing) const {
    const Problem& P = *problem;
    Cursor at{s.nodes[i - 1], s.startService[i - 1], s.vehicleUsed[i - 1], s.tot_quantity[i - 1],
              0};
    if (at.node != 0) {
        int q = i - 1; // the depot entry that opened this route
        while (s.nodes[q] != 0)
            q--;
        // update stored the route's departure in that depot's startService when it appended the
        // first customer.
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
    // The step itself is advance's; update writes it into the state arrays.
    Cursor at{y, s.startService[i - 1], s.vehicleUsed[i - 1], s.tot_quantity[i - 1], 0};
    double opened = 0;
    *s.cost += advance(at, x, TWstart, opened);
    s.vehicleUsed[i] = at.vehicle;
    s.tot_quantity[i] = at.load;
    // A depot closes the route. Its own startService is left alone here and receives the departure
    // once a customer follows.
    if (x == 0) {
        if (s.currentTime)
            *s.currentTime = 0;
        return;
    }
    if (y == 0)
        s.startService[i - 1] = opened;
    s.startService[i] = at.start;
    // With a start of 100 at y, 10 of service and 20 of travel the arrival is 130: a window start
    // of 150 means waiting and takes at.start, one of 120 adds 30 to the running time.
    if (s.currentTime) {
        // The time of the node appended last, carried on by the arrival when the
        // service did not wait (a copy keeps it while the positions change);
        // after a customer, startService[i - 1] is the start advance read.
        if (y == 0 || TWstart > s.startService[i - 1] + P.distanceMatrix[y][x] + P.service)
            *s.currentTime = at.start;
        else
            *s.currentTime = *s.currentTime + P.distanceMatrix[y][x] + P.service;
    }
}

int Solution::checkFeasibilityProv(int j, int i) {
    return feasibility(provisional(), j, i);
}

void Solution::ComputeCostSoFar(int i, double TWstart, int TW) {
    update(current(), i, TWstart, TW);
    revision_++;
    const int* s = data();
    if (i == 1) {
        // A construction starts over behind the leading depot.
        indexedUpTo = s[0] == 0 ? 1 : -1;
        routeStartAt = 0;
    }
    // indexedUpTo is the next position the index expects. After 1, 2 and 3 it is 4, so a call for
    // 3 again or for 5 drops the index.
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
        // positionOf is not cleared between constructions, so an entry may be left from an earlier
        // sequence; it counts as a duplicate only if x really stands at an earlier position of
        // this one.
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

// Rebuilds the index over the first length positions; a node placed twice sets indexedUpTo to -1,
// which ends the loop.
void Solution::reindex(int length) {
    indexedUpTo = (*this)[0] == 0 ? 1 : -1;
    routeStartAt = 0;
    for (int p = 1; p < length && indexedUpTo == p; p++)
        indexPosition(p);
}

bool Solution::ComputeCostSwap(int i) {
    work.evaluations++;
    const int L = inserted + noDepots;
    // An evaluation kept over many exchanges is used if one is set; otherwise one is built for
    // this call alone.
    if (swapEvaluation_)
        return swapEvaluation_->exchange(i, L);
    SwapEvaluation once(*this);
    return once.exchange(i, L);
}

void Solution::copySolution(const Solution& orig) {
    // Bounded by this object's own room: 12 positions copied into 10 give 10. inserted and
    // currentTime keep their values.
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
    revision_++;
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
    revision_++;
}

// numberOfCustomers already counts the leading depot, so 11 nodes with noDepots at 2 give 13
// positions, cut to totNodes if that is less.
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
