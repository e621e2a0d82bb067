#ifndef TRAILS_H
#define TRAILS_H

#include "Control_acs.h"
#include "Problem.h"
#include "Solution.h"

// Trail operations that acs and mmas share, on pheromoneMatrix and
// pheromoneMatrix_BU (n x n, n the node count).

extern double tau0; // initial trail value of the current try

// Every entry of both matrices becomes value.
void initTrails(int n, double value);
// Every entry of pheromoneMatrix becomes tau0.
void resetTrails(int n);
// pheromoneMatrix becomes a copy of pheromoneMatrix_BU.
void restoreTrails(int n);
// Each arc between consecutive positions of s (the inserted + noDepots positions
// it uses) gains Q * RHO / cost, in order; an arc used twice gains it twice.
void depositOnSolution(Control_acs& control, const Solution& s);
// Every 50 iterations of the run: resets the trails when the average branching
// factor is below 1.0001.
void checkBranching(Control_acs& control, Problem* problem);

#endif
