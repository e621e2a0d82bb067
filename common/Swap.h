#ifndef SWAP_H
#define SWAP_H

#include "Control.h"
#include "Random.h"
#include "Solution.h"

// One sweep over the sequence from position 2 on, exchanging neighbouring
// positions whenever that gives fewer routes or a lower cost, and stepping back
// one position after each exchange. Reports every improved complete solution.
// Draws nothing; stops when the time is up.
void Swap(Random* rnd, Control& control, Solution& initialSolution);

#endif
