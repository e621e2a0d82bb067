#ifndef SOLUTION_H
#define SOLUTION_H

#include <cmath>
#include <ostream>
#include <vector>

#include "Control.h"
#include "NodeTables.h"
#include "Problem.h"
#include "Random.h"

class SwapEvaluation;

// One candidate solution: a sequence of nodes in which the depot (0) separates
// the routes. Position 0 holds the depot; a 0 entry closes a route; the return
// after the last route is implied. Beside the sequence it keeps, position by
// position, the state that the feasibility tests need, and a provisional twin
// of that state (members ending in _prov) in which swap exchanges are evaluated.
class Solution : public std::vector<int> {
  public:
    // An empty solution with room for n + depots positions. Takes the node facts
    // of p, which does not change afterwards.
    Solution(Random* rnd, Control& control, Problem* p, int depots);
    ~Solution();
    Solution(const Solution&) = delete;
    Solution& operator=(const Solution&) = delete;

    // Window index that node j would use at position i, after position i - 1,
    // or -1 when j may not stand there. Sets feasible[j] to the outcome.
    inline int checkFeasibility(int j, int i);

    using NodeFacts = NodeTables::NodeFacts;
    using Window = NodeTables::Window;
    // The state after one position of an evaluation, all that the next position reads.
    struct Cursor {
        int node;         // node at the position
        double start;     // its service start
        int vehicle;      // route vehicle so far
        int load;         // route load so far
        double departure; // departure of its route
    };
    // What the tests of one append position share: the state of the position
    // before it, read once for all the candidates.
    struct AppendPoint {
        Cursor at;    // the position before
        int i;        // the position to fill
        bool indexed; // the sequence before i is indexed (else the scanning test)
    };
    inline AppendPoint appendPoint(int i) const;
    // checkFeasibility(j, point.i). AfterCustomer: the caller knows that the
    // sequence before point.i is indexed and ends in a customer.
    template <bool AfterCustomer = false>
    inline int checkFeasibility(const AppendPoint& point, int j);
    // The same, also giving the record of the window found and the travel time
    // from the node before (set when a window is found after a customer).
    template <bool AfterCustomer>
    inline int checkFeasibility(const AppendPoint& point, int j, const Window*& chosen,
                                double& travel);
    // Brings position i (just written: a customer, or the depot with 0.0 and 0)
    // and the cost up to date. TWstart is startTW[node][TW].
    void ComputeCostSoFar(int i, double TWstart, int TW);
    // The same two operations on the provisional state.
    int checkFeasibilityProv(int j, int i);
    void ComputeCostSoFarProv(int i, double TWstart, int TW);
    // Evaluates exchanging positions i - 1 and i (removing a route it empties);
    // takes the result over and returns true when it is feasible and has fewer
    // routes or, with as many, a strictly lower cost. Uses the SwapEvaluation
    // attached to this solution, or evaluates the sequence afresh without one.
    bool ComputeCostSwap(int i);
    // Copies sequence and per-position state over all totNodes positions, then
    // noDepots, costSoFar and rg. inserted and currentTime stay.
    void copySolution(const Solution& orig);
    // Zeroes the sequence and all per-position state, noDepots and costSoFar.
    void EmptySolution();

    Problem* getProblem() const { return problem; }
    Control& getControl() { return control_; }

    // "#sequence of" header, then the nodes on one line.
    void printOn(std::ostream& os);
    // Header, then "node<TAB>window" per position.
    void printOnTW(std::ostream& os);
    // Header, then the whole per-position state in columns.
    void printOnAll(std::ostream& os);

    static Problem* problem; // the instance every solution of the run refers to

    // Whether the spacing between a visit starting at start and one at other keeps distDays.
    static inline bool daysApart(double other, double start, int distDays);

    Random* rg;            // the random stream given at construction (stored only)
    double costSoFar;      // total route time: travel, waiting and service, minutes
    double costSoFar_prov; // provisional twin
    double currentTime;    // service start at the node appended last (0 after a depot)
    int* vehicleUsed;      // per position: vehicle the route is bound to so far (0: none)
    double* startService;  // per position: service start; at a depot, the next route's departure
    double* startService_prov; // provisional twin
    int totNodes;              // positions of the sequence and of every per-position array
    int* vehicleUsed_prov;     // provisional twin
    int* tot_quantity;         // per position: load of the route up to here (0 at a depot)
    int* tot_quantity_prov;    // provisional twin
    int* twUsed;               // per position: index of the window used
    int* twUsed_prov;          // provisional twin
    int* node_prov;            // the provisional sequence
    int noDepots;              // depot entries after position 0 (routes - 1)
    int noDepots_prov;         // provisional twin
    bool* feasible;            // per node: outcome of its latest checkFeasibility
    int inserted;              // nodes placed, the depot at position 0 included

  protected:
    Control& control_; // the run's parameter object

  private:
    // The node facts and windows in use of problem's tables, set with it: the
    // append test reads them directly, and the step loops keep their addresses
    // in registers (a member would be read again after every store).
    static const NodeFacts* facts_;
    static const Window* windows_;
    static const Window* windowsOf(int k) { return windows_ + facts_[k].firstWindow; }
    // Index of the sequence kept by ComputeCostSoFar while a construction
    // appends position after position, so that a test at the next position
    // finds the route's departure and the customer's earlier visits directly.
    int* positionOf;  // per node: position where ComputeCostSoFar last placed it
    int indexedUpTo;  // positions 1 .. indexedUpTo - 1 were placed in order; -1: no index
    int routeStartAt; // last depot position among the indexed ones

    friend class SwapEvaluation;
    SwapEvaluation* swapEvaluation_ = nullptr; // the evaluation ComputeCostSwap uses, if any
    // Writes to the sequence and the current per-position state so far, counted
    // by ComputeCostSoFar, copySolution, EmptySolution and every exchange taken
    // over: what tells a kept swap evaluation that it is still the current one.
    unsigned long long revision_ = 0;

    // Window index that node j would use after the cursor, or -1, without the
    // day spacing; start receives the service start that the spacing test uses.
    // AfterCustomer: at.node is known to be a customer.
    template <bool AfterCustomer = false>
    inline int windowAfter(const Cursor& at, int j, double& start) const {
        const Window* chosen;
        double travel;
        return windowAfter<AfterCustomer>(at, j, start, chosen, travel);
    }
    // The same, also giving the record of the window found and the travel time
    // to j (set when a window is found, except for a route opener).
    template <bool AfterCustomer>
    inline int windowAfter(const Cursor& at, int j, double& start, const Window*& chosen,
                           double& travel) const;
    // Whether the route can still close right after customer j, served from
    // start on a route that left at departure.
    inline bool returnsInTime(int j, double start, double departure) const {
        // The depot's windows come first in the list of all windows in use.
        return NodeTables::depotTakes(facts_[0], windows_, *problem,
                                      start + facts_[j].toDepot + problem->service, departure);
    }
    static constexpr double MINUTES_PER_DAY = 1440.0;
    // Moves the cursor to node x placed in a window starting at TWstart; returns
    // what the cost gains and, for a route opener, the route's departure in
    // opened. This is the model's time rule, stated here once (see the comment
    // at the definition for what depends on it).
    inline double advance(Cursor& at, int x, double TWstart, double& opened) const;

    // Rebuilds the index over positions 0 .. length - 1.
    void reindex(int length);
    // Adds position i to an index that holds the positions before it.
    void indexPosition(int i);

    // The arrays one feasibility test and cost update work on: the current
    // state or its provisional twin.
    struct State {
        int* nodes;
        int* vehicleUsed;
        int* tot_quantity;
        double* startService;
        int* twUsed;
        double* cost;
        double* currentTime; // null for the provisional state
    };
    State current();
    State provisional();
    // closing: an append test, which also needs the route to be able to close
    // right after a customer j (the provisional test does not ask this).
    int feasibility(const State& s, int j, int i, bool closing = false) const;
    void update(const State& s, int i, double TWstart, int TW) const;
    void printHeader(std::ostream& os) const;
    int printedLength() const;
};

// The feasibility test of an append is the innermost operation of every
// construction; it is defined here so that the constructions inline it.

template <bool AfterCustomer>
inline int Solution::windowAfter(const Cursor& at, int j, double& start, const Window*& chosen,
                                 double& travel) const {
    const Problem& P = *problem;
    const NodeFacts& f = facts_[j];
    const int y = at.node;
    const int rv = at.vehicle;
    const int cv = f.vehicle;

    if (rv == 0) {
        // A route bound to no vehicle takes any customer, within the capacity of
        // the customer's vehicle.
        if (at.load > f.room)
            return -1;
    } else {
        // The route's vehicle and the customer's must agree, and the route's
        // capacity holds.
        if (!(cv == rv || cv == 0))
            return -1;
        if (static_cast<long long>(f.demand) + at.load > P.capacity[rv])
            return -1;
    }

    if (!AfterCustomer && y == 0) {
        // A route opener: no window or duration test. Its service starts where the
        // cost update will put it.
        start = f.openerStart;
        return 0;
    }
    const double departure = at.departure;
    travel = P.distanceMatrix[y][j];
    const double a = at.start + travel + P.service;
    // The first window that can be reached decides; absent pairs are not listed.
    const Window* windows = windowsOf(j);
    for (int t = 0; t < f.windows; t++) {
        const Window& w = windows[t];
        // Reached before the window opens (the service waits for its start) or
        // within it (the service starts on arrival).
        const bool waits = w.start >= a;
        if (waits || w.end > a) {
            start = waits ? w.start : a;
            chosen = &w;
            bool inTime;
            if (j == 0) // at the depot the arrival already holds the last customer's service
                inTime = waits ? start + f.toDepot + P.service - departure <= P.duration
                               : a + f.toDepot - departure <= P.duration;
            else
                inTime = start + P.service + f.toDepot - departure <= P.duration;
            return inTime ? w.index : -1;
        }
    }
    return -1;
}

// The time rule of a route: a route's first customer is served at its window
// start, the vehicle leaving the depot late enough to arrive then (at 0 when it
// cannot arrive in time even so); every later customer on arrival after the
// previous service and the travel, or at its window start when the vehicle
// arrives before it; the route closes with the travel back after the last
// service. So the service starts only grow within a route. What restates or
// relies on it:
// - update (ComputeCostSoFar and its provisional twin) goes through advance;
// - the swap evaluation (SwapEvaluation) goes through advance;
// - windowAfter: the opener's start (NodeTables' openerStart and opensInTime)
//   and the arrival tested against the windows;
// - the construction's pruning (colony/RoutePruning, with the bounds and death
//   orders of NodeTables), exact because the starts only grow;
// - the colony's route openers (colony/OpenerList, StepHeuristics::opening),
//   whose window and heuristics from the depot are fixed;
// - the step heuristics' time to the start of service (StepHeuristics::heuristics)
//   and the nearest-neighbour choice's waiting time (nearestNeighbor.cpp);
// - the local-search engine's appendCustomer (search/RouteRule.h);
// - the plain twins in tests/literal and tests/search, written from the rules.
// It is the innermost operation of the swap evaluation, which inlines it from here.
inline double Solution::advance(Cursor& at, int x, double TWstart, double& opened) const {
    const Problem& P = *problem;
    const int y = at.node;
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

inline bool Solution::daysApart(double other, double start, int distDays) {
    const double days = std::trunc(other / MINUTES_PER_DAY - start / MINUTES_PER_DAY);
    return !(std::fabs(days) < distDays);
}

inline Solution::AppendPoint Solution::appendPoint(int i) const {
    if (indexedUpTo != i)
        return AppendPoint{Cursor{0, 0, 0, 0, 0}, i, false};
    const int* s = data();
    return AppendPoint{Cursor{s[i - 1], startService[i - 1], vehicleUsed[i - 1],
                              tot_quantity[i - 1], startService[routeStartAt]},
                       i, true};
}

template <bool AfterCustomer>
inline int Solution::checkFeasibility(const AppendPoint& point, int j) {
    const Window* chosen;
    double travel;
    return checkFeasibility<AfterCustomer>(point, j, chosen, travel);
}

template <bool AfterCustomer>
inline int Solution::checkFeasibility(const AppendPoint& point, int j, const Window*& chosen,
                                      double& travel) {
    const int i = point.i;
    int result;
    if (AfterCustomer || point.indexed) {
        // Appending after an indexed prefix: the route's departure and the
        // customer's earlier visits are known without scanning the sequence.
        const Problem& P = *problem;
        const int* s = data();
        double start = 0;
        result = windowAfter<AfterCustomer>(point.at, j, start, chosen, travel);
        if (result != -1 && facts_[j].distDays > 0) {
            for (int k = 0; k < P.visits[j]; k++) {
                const int m = P.dummy[j][k];
                const int z = positionOf[m];
                if (z >= 1 && z < i && s[z] == m &&
                    !daysApart(startService[z], start, P.distDays[j])) {
                    result = -1;
                    break;
                }
            }
        }
        // The route must be able to close right after the customer.
        if (result != -1 && j != 0) {
            const bool opens = !AfterCustomer && point.at.node == 0;
            if (opens ? !facts_[j].opensInTime : !returnsInTime(j, start, point.at.departure))
                result = -1;
        }
    } else {
        result = feasibility(current(), j, i, true);
    }
    feasible[j] = result != -1;
    return result;
}

inline int Solution::checkFeasibility(int j, int i) {
    return checkFeasibility(appendPoint(i), j);
}

#endif
