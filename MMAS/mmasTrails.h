#ifndef MMAS_TRAILS_H
#define MMAS_TRAILS_H

#include "Control_acs.h"
#include "Problem.h"

// The trail operations of mmas beside the shared ones (trails.h): evaporation,
// the trail limits and the global-best deposit, on pheromoneMatrix (n x n).

extern double taumax; // upper trail limit
extern double taumin; // lower trail limit
extern double rad;    // 0.05 to the power 1 / n, of the lower limit's formula

// Every entry becomes (1 - RHO) * entry.
void evaporate(Control_acs& control, int n);
// The same, then clamped into [taumin, taumax].
void evaporateClamped(Control_acs& control, int n);
// taumax = top; taumin = top * (1 - rad) / ((n * 0.5 - 1) * rad), at most taumax.
// With n <= 2 that divisor is not positive and taumin is taumax.
void setTrailLimits(double top, int n);
// The limits for the global best: top = 1 / (RHO * its cost).
void updateTrailLimits(Control_acs& control, int n);
// Each arc of the global best, in order, gains Q / its cost and is clamped into
// the limits; the way back to the depot gains nothing.
void update_global_best(Problem* problem, double Q);
// The current best's deposit (Q * RHO / cost on each arc it uses), repeated once per ant.
void depositOnCurrentBest(Control_acs& control);

#endif
