#ifndef CONSTRUCTION_H
#define CONSTRUCTION_H

#include <vector>

#include "Ant.h"
#include "Control_acs.h"
#include "OpenerList.h"
#include "Placements.h"
#include "Problem.h"
#include "Random.h"
#include "RoutePruning.h"
#include "StepHeuristics.h"

// One ant building one solution from the depot, step by step: the candidates
// are evaluated (feasibility, window, heuristics eta and theta), the ant's rule
// chooses one, and the node is placed; when no node can follow, the ant returns
// to the depot while it stays within the depot limit. Reads pheromoneMatrix,
// nn and IN and writes eta and theta of the colony state.
//
// Beside the step loop: the route pruning (customers not evaluated again in a
// route), the opener list (a route's first customer) and the step heuristics,
// each in its own unit; none changes what the loop chooses.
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

    // The parts that only save work; a test turns them off to show that the
    // constructions stay the same.
    struct Pruning {
        RoutePruning::Switches route; // the route pruning
        bool openerList = true;       // a route's first customer from the opener list
    };
    void setPruning(const Pruning& pruning);

    // The steps of a construction, as the plain construction takes them.

    // Starts the ant's solution afresh: an empty route at the depot.
    void reset(Ant& ant);
    // Evaluates node c for the position to fill next, from the current node.
    void evaluateCandidate(int c);
    // Places the evaluated customer at the next position and moves there.
    void placeCustomer(int destination);
    // Places a depot return at the next position and moves to the depot.
    void placeDepotReturn();
    // Adds the return from the node placed last to the cost.
    void closeLastRoute();
    // The window index of c's latest evaluation, -1 when it was infeasible.
    int windowOf(int c) const { return tw_[c]; }

  private:
    // The rule's choice for the next position: list mode first when the lists
    // are shorter than the node count, then full mode.
    int chooseNext(Ant& ant);

    // The full rule over the route's live customers, weighed as they are
    // evaluated; UnitExponents when alpha, beta and nu are all 1.
    template <bool UnitExponents, bool AfterCustomer>
    int chooseAmongLive(Ant& ant, const Solution::AppendPoint& point, const Ant::Weights& w);
    // evaluateCandidate with the state of the position before read already
    // (inlined into the step loop, where every candidate is evaluated).
    inline void evaluateAt(const Solution::AppendPoint& point, int c);
    // The evaluation itself: sets the window and the feasible flag of c (an
    // infeasible one may be found dead for the route) and returns whether c is
    // feasible, with its heuristics in etaOut and thetaOut then.
    // AfterCustomer: the ant stands at a customer of an indexed sequence.
    template <bool AfterCustomer = false>
    inline bool evaluate(const Solution::AppendPoint& point, int c, double& etaOut,
                         double& thetaOut);
    void takeArc(int from, int to);
    // Starts the list of live customers of a new route: every unplaced one.
    void startRoute(int depotAt);
    // Whether node c is in the ant's sequence already (left, or the node it stands at).
    bool placed(const Ant& ant, int c) const { return ant.customer_served[c] || c == source_; }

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
    bool openerList_ = true;      // route openers from the opener list
    Placements placements_;       // the nodes placed in the construction under way
    StepHeuristics heuristics_;   // eta and theta of a candidate
    RoutePruning pruning_;        // the customers dead for the route
    OpenerList openers_;          // the possible route openers
};

// Adds one to IN of every node the ant has not left in its construction.
void recordLeftOut(Ant& ant);

#endif
