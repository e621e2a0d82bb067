/*
 * Tests and updates a route sequence position by position, on either the current arrays of a
 * Solution or their provisional twins. A State holds pointers into the Solution, so feasibility
 * and update serve both sets and update's writes land in the Solution itself. Both rely on the
 * entries before position i being up to date, so a sequence must be worked through from front to
 * back. computeCostSwap does this on the provisional set and copies it over only on a gain;
 * swapSweep repeats it along the sequence.
 */
#include "LiteralSolution.h"

#include <cmath>

namespace literal {

namespace {

constexpr double MINUTES_PER_DAY = 1440.0;

// One set of per-position arrays: the current state or its provisional twin.
struct State {
    int* nodes;
    int* vehicleUsed;
    int* tot_quantity;
    double* startService;
    int* twUsed;
    double* cost;
    double* currentTime; // null for the provisional state
};

State current(Solution& s) {
    return State{s.data(), s.vehicleUsed, s.tot_quantity, s.startService,
                 s.twUsed, &s.costSoFar,  &s.currentTime};
}

State provisional(Solution& s) {
    return State{s.node_prov,
                 s.vehicleUsed_prov,
                 s.tot_quantity_prov,
                 s.startService_prov,
                 s.twUsed_prov,
                 &s.costSoFar_prov,
                 nullptr};
}

// closing: the append test, which also asks that the route can close right after customer j.
int feasibility(const Problem& P, const State& s, int j, int i, bool closing = false) {
    const int y = s.nodes[i - 1];
    const int rv = s.vehicleUsed[i - 1];
    const int cv = P.vehicle[j];
    // Vehicle 0 means no type is fixed yet, on the route or for the node; two different nonzero
    // types clash.
    if (!(cv == rv || rv == 0 || cv == 0))
        return -1;
    const int type = rv != 0 ? rv : cv;
    if (static_cast<long long>(P.demand[j]) + s.tot_quantity[i - 1] > P.capacity[type])
        return -1;

    int result = -1;
    double start = 0;
    double departure = 0;
    if (y == 0) {
        result = 0;
        // The vehicle leaves as late as the first window allows: opening 100 and distance 30 give
        // departure 70 and start 100; opening 20 gives departure 0 and start 30.
        const double g = P.startTW[j][0] - P.distanceMatrix[0][j];
        start = g > 0 ? P.startTW[j][0] : P.distanceMatrix[0][j];
        departure = g > 0 ? g : 0;
    } else {
        // Walks back to the depot that opened this route, whose startService entry holds the
        // departure time. The depot at position 0 ends the walk.
        int q = i - 1;
        while (s.nodes[q] != 0)
            q--;
        departure = s.startService[q];
        const double a = s.startService[i - 1] + P.distanceMatrix[y][j] + P.service;
        for (int tw = 0; tw < P.maxTW; tw++) {
            if (P.endTW[j][tw] == 0)
                continue;
            // With a window from 100 to 200, arrival at 80 waits until 100, arrival at 150 starts
            // at once, and arrival at 200 goes on to the next window. The first window that fits
            // decides: if the duration rule fails there, later ones are not tried.
            if (P.startTW[j][tw] >= a) {
                start = P.startTW[j][tw];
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
    if (result != -1 && P.distDays[j] > 0) {
        for (int z = 0; z < i; z++) {
            if (P.original[s.nodes[z]] != P.original[j])
                continue;
            // Counts full spans of 1440 minutes, not calendar days: starts at 1430 and 1450 are 0
            // days apart, 500 and 2000 are 1. The scan covers earlier routes too, since visits of
            // one original may lie on different routes.
            const double days =
                std::trunc(s.startService[z] / MINUTES_PER_DAY - start / MINUTES_PER_DAY);
            if (std::fabs(days) < P.distDays[j]) {
                result = -1;
                break;
            }
        }
    }
    if (closing && result != -1 && j != 0 &&
        !depotAccepts(P, start + P.distanceMatrix[j][0] + P.service, departure))
        result = -1;
    return result;
}

void update(const Problem& P, const State& s, int i, double TWstart, int TW) {
    const int x = s.nodes[i];
    const int y = s.nodes[i - 1];
    s.twUsed[i] = TW;
    if (x == 0) {
        if (s.currentTime)
            *s.currentTime = 0;
        *s.cost += P.distanceMatrix[y][0] + P.service;
        // Clears vehicle and load for the next route. startService stays unset here: the route's
        // first customer writes the departure into it.
        s.vehicleUsed[i] = 0;
        s.tot_quantity[i] = 0;
        return;
    }
    // Cost is elapsed time from departure, so waiting later in the route is paid for, while a late
    // departure saves the wait before the first customer.
    if (y == 0) {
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
    // The first customer that names a vehicle type fixes it for the rest of the route.
    s.vehicleUsed[i] = s.vehicleUsed[i - 1] != 0 ? s.vehicleUsed[i - 1] : P.vehicle[x];
    s.tot_quantity[i] = s.tot_quantity[i - 1] + P.demand[x];
}

} // namespace

bool depotAccepts(const Problem& P, double a, double departure) {
    for (int tw = 0; tw < P.maxTW; tw++) {
        if (P.endTW[0][tw] == 0)
            continue;
        if (P.startTW[0][tw] >= a)
            return P.startTW[0][tw] + P.distanceMatrix[0][0] + P.service - departure <= P.duration;
        if (P.endTW[0][tw] > a)
            return a + P.distanceMatrix[0][0] - departure <= P.duration;
    }
    return false;
}

int checkFeasibility(Solution& sol, int j, int i) {
    const int result = feasibility(*sol.getProblem(), current(sol), j, i, true);
    sol.feasible[j] = result != -1;
    return result;
}

int windowWithoutReturn(Solution& sol, int j, int i) {
    return feasibility(*sol.getProblem(), current(sol), j, i);
}

// The node must already stand at sol[i], with i at least 1, because update reads positions i and i
// - 1.
void computeCostSoFar(Solution& sol, int i, double TWstart, int TW) {
    update(*sol.getProblem(), current(sol), i, TWstart, TW);
}

bool computeCostSwap(Solution& sol, int i) {
    const Problem& P = *sol.getProblem();
    const int L = sol.inserted + sol.noDepots;
    const std::vector<int>& s = sol;
    // Positions past the end read as the depot, standing for the unstored last return.
    auto at = [&](int p) { return p < L ? s[p] : 0; };

    sol.costSoFar_prov = 0;
    for (int p = 0; p < L; p++) {
        sol.node_prov[p] = s[p];
        sol.tot_quantity_prov[p] = sol.tot_quantity[p];
        sol.startService_prov[p] = sol.startService[p];
        sol.vehicleUsed_prov[p] = sol.vehicleUsed[p];
        sol.twUsed_prov[p] = sol.twUsed[p];
    }
    sol.node_prov[i - 1] = s[i];
    sol.node_prov[i] = s[i - 1];
    sol.noDepots_prov = sol.noDepots;

    // An exchange that puts two depots side by side empties a route, so one is dropped. In 0 5 0
    // 7, i = 2 gives 0 0 5 7 and removes position 1, leaving 0 5 7. With i = 3 the depot moves to
    // the end, beside the implied return; removed is 4, nothing shifts, and the shorter length
    // cuts it off.
    int removed = -1;
    if (at(i - 2) == 0 && at(i) == 0)
        removed = i - 1;
    else if (at(i - 1) == 0 && at(i + 1) == 0)
        removed = i + 1;
    if (removed >= 0) {
        for (int p = removed; p < L - 1; p++)
            sol.node_prov[p] = sol.node_prov[p + 1];
        sol.node_prov[L - 1] = 0;
        sol.noDepots_prov = sol.noDepots - 1;
    }

    const State prov = provisional(sol);
    const int length = removed >= 0 ? L - 1 : L;
    // Test and update must alternate, as the next test reads the start, load and vehicle just
    // written.
    for (int p = 1; p < length; p++) {
        const int node = sol.node_prov[p];
        const int tw = feasibility(P, prov, node, p);
        if (tw == -1)
            return false;
        update(P, prov, p, P.startTW[node][tw], tw);
    }
    // The implied return after the last route, tested like a depot entry.
    if (feasibility(P, prov, 0, length) == -1)
        return false;
    sol.costSoFar_prov += P.distanceMatrix[sol.node_prov[length - 1]][0] + P.service;

    // Fewer depots win even at a higher cost; otherwise the cost must fall strictly. A refusal
    // leaves the current sequence untouched, since only provisional arrays were written.
    if (!(sol.noDepots_prov < sol.noDepots || sol.costSoFar_prov < sol.costSoFar))
        return false;
    for (int p = 0; p < length; p++) {
        sol[p] = sol.node_prov[p];
        sol.vehicleUsed[p] = sol.vehicleUsed_prov[p];
        sol.tot_quantity[p] = sol.tot_quantity_prov[p];
        sol.twUsed[p] = sol.twUsed_prov[p];
        sol.startService[p] = sol.startService_prov[p];
    }
    sol.noDepots = sol.noDepots_prov;
    sol.costSoFar = sol.costSoFar_prov;
    return true;
}

void swapSweep(Solution& sol) {
    if (sol.inserted + sol.noDepots < 3)
        return;
    int i = 2;
    bool goOn = true;
    while (goOn) {
        if (computeCostSwap(sol, i))
            i = i == 2 ? 3 : i - 1;
        else
            i++;
        // The length is read again because an accepted exchange may have removed a depot.
        goOn = i < sol.inserted + sol.noDepots;
    }
}

} // namespace literal
