#ifndef LITERAL_COLONY_H
#define LITERAL_COLONY_H

// The colony routines in their plain first form, kept to check the fast ones
// against: every construction step evaluates every node with the scanning
// feasibility test and the power function, and the full rule runs over every
// node; the candidate lists are filled slot by slot by a scan of all nodes.
#include "Ant.h"
#include "Construction.h"
#include "Control_acs.h"
#include "Problem.h"
#include "Random.h"

namespace literal {

// Fills out (n rows of len) with the candidate lists.
void find_nn(Problem* problem, int len, int** out);

// One ant's construction under the depot limit, on the colony state, as the
// fast Construction does it.
void constructSolution(Ant& ant, int depotsUsed, Random* rnd, Control_acs& control,
                       Problem* problem, int len, Construction::ArcHook onArc);

} // namespace literal

#endif
