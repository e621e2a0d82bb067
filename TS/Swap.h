#ifndef TS_SWAP_H
#define TS_SWAP_H

#include "ControlTS.h"
#include "Random.h"
#include "RandomSwap.h"
#include "Solution.h"

// The tabu swap search: sweeps of exchanges of neighbouring positions, each
// tried with probability getPNT(), or getPT() when it would recreate an
// arrangement recorded in the tabu list, and applied only when it gives fewer
// routes or a lower cost. Reports every improved complete solution. Returns when
// a first pass applies nothing, or when the time is up; a sequence of fewer than
// three positions is left alone without drawing.
void Swap(Random* rnd, Control_ts& control, Solution& initialSolution);

#endif
