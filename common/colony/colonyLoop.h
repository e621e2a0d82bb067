#ifndef COLONY_LOOP_H
#define COLONY_LOOP_H

#include "Construction.h"
#include "Control_acs.h"
#include "Problem.h"
#include "Random.h"
#include "Solution.h"

// Steps that the main loops of acs and mmas share, on the colony state.

namespace search {
class Hybrid;
}

// The local-search engine that improves the ants' solutions ("-lsx"), or null.
void useHybrid(search::Hybrid* hybrid);

// What one try of a colony program works with.
struct ColonySearch {
    Control_acs& control;       // parameters and run bookkeeping
    Random* rnd;                // the run's random stream
    Problem* problem;           // the instance
    Construction& construction; // the ants' construction
    int n;                      // node count
    int r;                      // 1: random swap search, else sweeping swap search
    int depotsUsed;             // depot returns an ant may add
};

// Length of every candidate list: nodes / NN, rounded up.
int candidateListLength(int n, int NN);
// Ants of a try: COLONYSIZE when positive, else one per node.
int colonySize(Control_acs& control, int n);

// Replaces the try's reference solutions: the global best becomes the
// nearest-neighbour solution, reported to the control, and the current best an
// empty solution. Returns false, after a message on standard error, when the
// nearest-neighbour cost is not positive (the initial trail would be infinite).
bool startReferenceSolutions(Random* rnd, Control_acs& control, Problem* problem);

// True when the level has lasted at least five times the last success and more
// than two seconds (two clock readings, the second only after the first holds).
bool stagnated(Control& control, double start, double time);

// Where the route-reduction phase stands.
struct RouteReduction {
    double start; // CPU seconds into the try when the current level began
    bool last;    // the last attempt is under way
    double time;  // CPU seconds the last success took (firstTime before one)
};
// Starts the phase: the first level asks for two routes fewer than the global
// best, and IN is cleared.
RouteReduction startRouteReduction(ColonySearch& s, double firstTime);
// The stagnation test at the top of an iteration. After a stagnation at the
// first level the last attempt begins, one route below the global best: the
// current best keeps its sequence and inserted count, with no depot and the
// given cost, and the saved trails come back. After any other it ends the phase
// (the limit one higher) and returns false.
bool continueAfterStagnation(ColonySearch& s, RouteReduction& phase, double currentCost);
// After a success: true when the phase ends there (the last attempt, or the
// minimum vehicle count reached); otherwise the next level is two lower.
bool lastLevel(ColonySearch& s, const RouteReduction& phase);

// Route reduction: the ants build in colony order until one completes its
// solution; returns that ant's index, or -1. Every unfinished construction
// counts its left-out nodes in IN.
int constructUntilComplete(Construction& construction, int depotsUsed, int n);
// Cost phase: every ant builds, nothing is counted.
void constructAll(Construction& construction, int depotsUsed);

// The iteration-best ant's solution, improved by the random swap search when r
// is 1 and by the sweeping one otherwise.
Solution& improveIterationBest(int r, Random* rnd, Control& control);
// The current best takes the solution when it placed more nodes, or as many at
// a strictly lower cost.
void updateCurrentBest(const Solution& sol);

// The "ACS-TIME Solution: " line for the global best, with the try time now.
void writeRouteReductionResult(Control& control);

// The start of a try: its number, the local-search choice, the colony size, the
// trail matrices and the colony at the first try, and the reference solutions.
// False when the instance is refused (see startReferenceSolutions).
bool startTry(ColonySearch& s);

// A program's step of the cost phase.
using CostPhaseStep = void (*)(ColonySearch& s);

// The cost phase: restores the saved trails, writes the route-reduction result,
// then while time is left lets every ant build and improves the iteration best,
// which replaces the global best when complete with fewer routes, or else at a
// strictly lower cost. newBest runs between that copy and its report (null for
// none), endOfIteration after every iteration, before the convergence check.
void lowerCost(ColonySearch& s, CostPhaseStep newBest, CostPhaseStep endOfIteration);

#endif
