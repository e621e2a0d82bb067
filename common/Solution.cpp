#include "Solution.h"

#include <cmath>

#include "WorkCounters.h"

Problem* Solution::problem = nullptr;

namespace {
constexpr double MINUTES_PER_DAY = 1440.0;
} // namespace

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
}

Solution::State Solution::current() {
    return State{data(), vehicleUsed, tot_quantity, startService, twUsed, &costSoFar, &currentTime};
}

Solution::State Solution::provisional() {
    return State{node_prov,         vehicleUsed_prov, tot_quantity_prov, startService_prov,
                 twUsed_prov,       &costSoFar_prov,  nullptr};
}

int Solution::feasibility(const State& s, int j, int i) const {
    const Problem& P = *problem;
    const int y = s.nodes[i - 1];
    const int rv = s.vehicleUsed[i - 1];
    const int cv = P.vehicle[j];

    // Vehicle: the route's vehicle so far and the customer's must agree.
    if (!(cv == rv || rv == 0 || cv == 0))
        return -1;
    // Capacity of the route's vehicle, or of the customer's when the route has none.
    const int type = rv != 0 ? rv : cv;
    if (static_cast<long long>(P.demand[j]) + s.tot_quantity[i - 1] > P.capacity[type])
        return -1;

    int result = -1;
    double start = 0; // service start at j, for the day spacing
    if (y == 0) {
        // A route opener: no window or duration test. Its service starts where the
        // cost update will put it.
        result = 0;
        const double g = P.startTW[j][0] - P.distanceMatrix[0][j];
        start = g > 0 ? P.startTW[j][0] : P.distanceMatrix[0][j];
    } else {
        int q = i - 1; // the depot entry that opened this route
        while (s.nodes[q] != 0)
            q--;
        const double departure = s.startService[q];
        const double a = s.startService[i - 1] + P.distanceMatrix[y][j] + P.service;
        // The first window that can be reached decides; absent pairs (end 0) are skipped.
        for (int tw = 0; tw < P.maxTW; tw++) {
            if (P.endTW[j][tw] == 0)
                continue;
            if (P.startTW[j][tw] >= a) {
                start = P.startTW[j][tw];
                // At the depot the arrival already holds the last customer's service.
                const bool inTime =
                    j == 0 ? start + P.distanceMatrix[j][0] + P.service - departure <= P.duration
                           : start + P.service + P.distanceMatrix[j][0] - departure <= P.duration;
                result = inTime ? tw : -1;
                break;
            }
            if (P.endTW[j][tw] > a) {
                start = a;
                const bool inTime =
                    j == 0 ? a + P.distanceMatrix[j][0] - departure <= P.duration
                           : a + P.service + P.distanceMatrix[j][0] - departure <= P.duration;
                result = inTime ? tw : -1;
                break;
            }
        }
    }

    // Day spacing against every earlier visit of the same customer, in all routes.
    if (result != -1 && P.distDays[j] > 0) {
        for (int z = 0; z < i; z++) {
            if (P.original[s.nodes[z]] != P.original[j])
                continue;
            const double days =
                std::trunc(s.startService[z] / MINUTES_PER_DAY - start / MINUTES_PER_DAY);
            if (std::fabs(days) < P.distDays[j]) {
                result = -1;
                break;
            }
        }
    }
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

int Solution::checkFeasibility(int j, int i) {
    const int result = feasibility(current(), j, i);
    feasible[j] = result != -1;
    return result;
}

int Solution::checkFeasibilityProv(int j, int i) { return feasibility(provisional(), j, i); }

void Solution::ComputeCostSoFar(int i, double TWstart, int TW) { update(current(), i, TWstart, TW); }

void Solution::ComputeCostSoFarProv(int i, double TWstart, int TW) {
    update(provisional(), i, TWstart, TW);
}

bool Solution::ComputeCostSwap(int i) {
    work.evaluations++;
    const Problem& P = *problem;
    // The positions the sequence holds; a position at or after the end is the depot.
    const int L = inserted + noDepots;
    const std::vector<int>& s = *this;
    auto at = [&](int p) { return p < L ? s[p] : 0; };

    costSoFar_prov = 0;
    for (int p = 0; p < L; p++) {
        node_prov[p] = s[p];
        tot_quantity_prov[p] = tot_quantity[p];
        startService_prov[p] = startService[p];
        vehicleUsed_prov[p] = vehicleUsed[p];
        twUsed_prov[p] = twUsed[p];
    }
    node_prov[i - 1] = s[i];
    node_prov[i] = s[i - 1];
    noDepots_prov = noDepots;

    // Remove the route the exchange has emptied, if any.
    int removed = -1;
    if (at(i - 2) == 0 && at(i) == 0)
        removed = i - 1; // a one-customer route moved its customer to the next route
    else if (at(i - 1) == 0 && at(i + 1) == 0)
        removed = i + 1; // a one-customer route moved its customer to the previous route
    if (removed >= 0) {
        for (int p = removed; p < L - 1; p++)
            node_prov[p] = node_prov[p + 1];
        node_prov[L - 1] = 0;
        noDepots_prov = noDepots - 1;
    }

    // Re-evaluate the whole provisional sequence, depot entries included.
    const int length = removed >= 0 ? L - 1 : L;
    for (int p = 1; p < length; p++) {
        const int node = node_prov[p];
        const int tw = checkFeasibilityProv(node, p);
        if (tw == -1)
            return false;
        ComputeCostSoFarProv(p, P.startTW[node][tw], tw);
    }
    costSoFar_prov += P.distanceMatrix[node_prov[length - 1]][0] + P.service;

    if (!(noDepots_prov < noDepots || costSoFar_prov < costSoFar))
        return false;
    for (int p = 0; p < length; p++) {
        (*this)[p] = node_prov[p];
        vehicleUsed[p] = vehicleUsed_prov[p];
        tot_quantity[p] = tot_quantity_prov[p];
        twUsed[p] = twUsed_prov[p];
        startService[p] = startService_prov[p];
    }
    noDepots = noDepots_prov;
    costSoFar = costSoFar_prov;
    return true;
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
