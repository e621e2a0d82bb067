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
    // complete when its inserted count reaches the node count.
    void constructSolution(Ant& ant, int depotsUsed);
    // Evaluates node c for the position to fill next, from the current node.
    void evaluateCandidate(int c);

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
    void takeArc(int from, int to);

    Random* rnd_;             // the run's random stream
    Control_acs& control_;    // the run's parameters
    Problem* problem_;        // the instance
    int len_;                 // candidate-list length
    ArcHook onArc_;           // trail update per arc taken, or null
    Solution* sol_ = nullptr; // the solution under construction
    int source_ = 0;          // node the ant stands at
    int step_ = 1;            // position to fill next
    std::vector<int> tw_;     // per node: window index of its latest evaluation, -1 if infeasible
};

// Adds one to IN of every node the ant has not left in its construction.
void recordLeftOut(Ant& ant);

#endif
