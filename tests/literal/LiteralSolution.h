#ifndef LITERAL_SOLUTION_H
#define LITERAL_SOLUTION_H

// The solution model's operations in their plain first form, kept to check the
// fast ones against: every test scans the sequence, every swap evaluation
// re-evaluates the whole provisional sequence.
#include "Solution.h"

namespace literal {

// Whether the depot takes back a route that arrives at a and left at departure:
// the first window in use that starts at or after a decides, with the stay at
// the depot and the service counted; else the first that ends after a.
bool depotAccepts(const Problem& P, double a, double departure);

// Window index node j would use at position i of the current state, or -1; sets feasible[j].
int checkFeasibility(Solution& sol, int j, int i);
// The same without asking that the route can close right after j (the window,
// duration and day rules alone); feasible is left alone.
int windowWithoutReturn(Solution& sol, int j, int i);
// The cost and state update of position i of the current state.
void computeCostSoFar(Solution& sol, int i, double TWstart, int TW);
// The exchange of positions i - 1 and i, evaluated over the whole sequence.
bool computeCostSwap(Solution& sol, int i);
// One sweep of the swap search over the solution (no clock, no reports).
void swapSweep(Solution& sol);

} // namespace literal

#endif
