#ifndef CONSTRUCTION_H
#define CONSTRUCTION_H

#include <vector>

#include "Ant.h"
#include "Control_acs.h"
#include "Problem.h"
#include "Random.h"

// One ant building one solution from the depot, step by step: the candidates
// are evaluated (feasibility, window, heuristics eta and theta), the ant's rule
// chooses one, and the node is placed; when no node can follow, the ant returns
// to the depot while it stays within the depot limit. Reads pheromoneMatrix,
// nn and IN and writes eta and theta of the colony state.
class Construction {
  public:
    // Called for every arc (from, to) an ant takes, the closing return included.
    using ArcHook = void (*)(Control_acs& control, int from, int to);

    // len is the candidate-list length; onArc may be null.
    Construction(Random* rnd, Control_acs& control, Problem* problem, int len, ArcHook onArc);

    // Rebuilds the ant's solution with at most depotsUsed depot returns. It is
    // complete when its inserted count reaches the node count. Once the try's
    // time is up (or the run is asked to stop) it stops within GUARD_STEPS
    // steps, unfinished.
    void constructSolution(Ant& ant, int depotsUsed);
    static constexpr int GUARD_STEPS = 16;
    // Evaluates node c for the position to fill next, from the current node.
    void evaluateCandidate(int c);
    // The same with the state of the position before read already.
    // (Inlined into the step loop, where every candidate is evaluated.)
    inline void evaluateAt(const Solution::AppendPoint& point, int c);
    // The evaluation itself: sets the window and the feasible flag of c (an
    // infeasible one may be found dead for the route) and returns whether c is
    // feasible, with its heuristics in etaOut and thetaOut then.
    // AfterCustomer: the ant stands at a customer of an indexed sequence.
    template <bool AfterCustomer = false>
    inline bool evaluate(const Solution::AppendPoint& point, int c, double& etaOut,
                         double& thetaOut);

    // The steps of a construction.

    // Starts the ant's solution afresh: an empty route at the depot.
    void reset(Ant& ant);
    // Places the evaluated customer at the next position and moves there.
    void placeCustomer(int destination);
    // Places a depot return at the next position and moves to the depot.
    void placeDepotReturn();
    // Adds the return from the node placed last to the cost.
    void closeLastRoute();

    // Working state of the construction under way.
    int source() const { return source_; }
    int step() const { return step_; }
    int windowOf(int c) const { return tw_[c]; }

  private:
    // The rule's choice for the next position: list mode first when the lists
    // are shorter than the node count, then full mode.
    int chooseNext(Ant& ant);
    // The full rule over the route's live customers, weighed as they are
    // evaluated; UnitExponents when alpha, beta and nu are all 1.
    template <bool UnitExponents, bool AfterCustomer>
    int chooseAmongLive(Ant& ant, const Solution::AppendPoint& point, const Ant::Weights& w);
    // The full rule for a route's first customer over the construction's list
    // of possible openers (the same candidates, weights and order as the
    // evaluation of every live customer from the depot).
    template <bool UnitExponents>
    int chooseOpener(Ant& ant, const Solution::AppendPoint& point, const Ant::Weights& w);
    void takeArc(int from, int to);
    // Ant::weightOf for node c, with trail the row of the node the ant stands at;
    // with the exponents 1 each power is its base (Ant::power).
    template <bool UnitExponents>
    static double weightOf(int c, double etaValue, double thetaValue, const double* trail,
                           const Ant::Weights& w) {
        return UnitExponents ? etaValue * trail[c] * thetaValue
                             : Ant::weightOf(c, etaValue, thetaValue, w);
    }

    Random* rnd_;               // the run's random stream
    Control_acs& control_;      // the run's parameters
    Problem* problem_;          // the instance
    int len_;                   // candidate-list length
    ArcHook onArc_;             // trail update per arc taken, or null
    Solution* sol_ = nullptr;   // the solution under construction
    int source_ = 0;            // node the ant stands at
    int step_ = 1;              // position to fill next
    std::vector<int> tw_;       // per node: window index of its latest evaluation, -1 if infeasible
    std::vector<int> unplaced_; // the customers not yet in the sequence, ascending
    std::vector<int> candidates_; // the feasible ones among them at this step, ascending
    std::vector<double> weights_; // per candidate: its weight in the rule
    std::vector<int> alive_;      // the unplaced customers not found dead in this route, ascending
    // Starts the list of live customers of a new route: every unplaced one.
    void startRoute();

    // What the theta heuristic needs of the windows after window w of node c,
    // fixed by the instance: stored at c * maxTW + w.
    struct LaterWindows {
        double length; // summed lengths of the windows in use after w
        double end;    // end of the last of them, 0 without any
        double cube;   // (w + 1 + their number) cubed
    };
    std::vector<LaterWindows> later_;
    std::vector<long long> cubedCount_; // per node: the IN value whose cube cubedValue_ holds
    // per node: IN cubed, as pow computes it (every entry current after reset)
    std::vector<double> cubedValue_;
    // IN[c] cubed, computed again only when IN[c] has changed.
    double cubeOfLeftOut(int c);
    // Pruning, exact for instances without negative (or undefined) times: within
    // a route the service starts only grow, so a customer that cannot be reached
    // in time from the current node even over its nearest predecessor, or only
    // with a route longer than the duration limit, fails every later test of the
    // route as well. Such a node is marked and not evaluated again before the
    // next route; its feasible flag stays false meanwhile.
    bool prune_ = false;            // the instance allows the pruning
    bool loadsGrow_ = false;        // no demand is negative
    std::vector<double> nearestIn_; // per node: the shortest travel time into it
    std::vector<long long> dead_;   // per node: the route number it is dead for
    long long route_ = 0;   // number of the route under construction, over all constructions
    int routeStartPos_ = 0; // position of the depot that opened the route
    // eta and theta of node c in window w, at time T, D away from the ant.
    // B and E: the start and end of window w; cube: IN[c] cubed.
    inline void heuristics(int c, int w, double T, double D, double B, double E, double cube,
                           double& etaOut, double& thetaOut);
    // The heuristics of a node as a route's first customer, kept per node.
    struct Opening {
        long long leftOut = -1; // the IN value they were computed with
        double eta = 0;         // eta from the depot at time 0
        double theta = 0;       // theta likewise
    };
    std::vector<Opening> opening_;
    // eta and theta of node c as a route's first customer.
    void openingHeuristics(int c, double& etaOut, double& thetaOut);
    // The possible route openers of the construction under way: customers not
    // placed, not over capacity alone and not kept out by the day spacing, ascending.
    std::vector<int> openers_;
    std::vector<double> openerWeight_; // per opener: its weight in the rule
    std::vector<double> openerSum_;    // per opener: the running sum of the weights
    long long openersOf_ = -1;         // the construction the list is of
    // per node: the construction in which it, or another visit of its customer,
    // was placed since its last test as a route opener
    std::vector<long long> spacingCheck_;
    // Whether node c, infeasible now, stays infeasible for the rest of the route.
    inline bool deadForRoute(int c);
    // When a node found alive need not be tested again in the route.
    struct Retest {
        long long route = -1; // the route of the last test
        double from = 0;      // the service start of the ant's node from which to test again
    };
    std::vector<Retest> retest_;
    // Deaths by time: a customer is dead for the route once even its earliest
    // arrival (see deadForRoute) comes after the start and at or after the end of
    // each of its windows; the service starts of a route only grow, so the
    // customers die in the order of that time. They are marked dead in this
    // order without being evaluated.
    std::vector<int> deathOrder_;   // the customers, by the time they die (about)
    std::vector<double> lastStart_; // per node: the latest start of its windows in use
    std::vector<double> lastEnd_;   // per node: the latest end of its windows in use
    // deathOrder_ of this construction: placed customers are dropped from it as
    // they are met. Entries before deathKept_ are marked in this route, those
    // from deathNext_ on are not yet; the gap between is closed at a route start.
    std::vector<int> deathList_;
    std::size_t deathKept_ = 0;
    std::size_t deathNext_ = 0;
    std::vector<long long> placedIn_; // per node: the construction that placed it last
    long long construction_ = 0;      // number of the construction under way
    // Marks the customers dead that no window can take any more after a service
    // starting at T; true when it marked any.
    bool markDeadByTime(double T);
    // Deaths by duration: a service at c starts no earlier than the earliest
    // start of its windows in use, so c is dead for a route departing at
    // departure once (that start + service + travel to the depot) - departure
    // exceeds the duration limit, the test deadForRoute makes with a start at
    // least as late. The sum is kept per customer, the customers sorted by it
    // (latest first): the dead of a route lead the order.
    std::vector<double>
        shortestReturn_; // per node: its earliest window start + service + travel to the depot
    std::vector<int> returnOrder_; // the customers by shortestReturn_, latest first
    // Marks the customers dead that a route departing at departure cannot serve
    // within the duration limit; true when it marked any.
    bool markDeadByDuration(double departure);
    // Takes the customers marked dead off the route's live list (without a branch per node).
    void dropDead();
    // Marks customer c dead for the route (the live list keeps it until dropDead).
    void markDead(int c);
    // Whether node c is in the ant's sequence already (left, or the node it stands at).
    bool placed(const Ant& ant, int c) const { return ant.customer_served[c] || c == source_; }
};

// Adds one to IN of every node the ant has not left in its construction.
void recordLeftOut(Ant& ant);

#endif
