#ifndef COLONY_LOOP_H
#define COLONY_LOOP_H

#include "Construction.h"
#include "Control_acs.h"
#include "Problem.h"
#include "Random.h"
#include "Solution.h"

// Steps that the main loops of acs and mmas share, on the colony state.

// One warning line on standard error when the seed makes every draw 0.
void warnOfZeroStream(const Random& rnd, int seed);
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

#endif
