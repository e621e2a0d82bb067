#ifndef RANDOM_SWAP_H
#define RANDOM_SWAP_H

#include "Control.h"
#include "Random.h"
#include "Solution.h"

// Tries getLs() exchanges of neighbouring positions drawn at random, keeping
// those that give fewer routes or a lower cost, and reports every improved
// complete solution. One draw per attempt; stops when the time is up.
void RandomSwap(Random* rnd, Control& control, Solution& initialSolution);

#endif
