#ifndef COLONY_MEMORY_H
#define COLONY_MEMORY_H

#include "Control.h"
#include "Problem.h"

// The instance check of a colony run (Control::setInstanceCheck): refuses,
// before anything of the colony is allocated and before the output is started,
// a run whose instance and colony this process cannot hold, naming
// "-colonysize" (status 1) when it was given and the instance file (status 2)
// otherwise. The control must be the program's Control_acs.
void checkColonyMemory(const Control& control, const Problem& problem);

// The bytes a colony run takes beyond the instance: the two trail matrices, the
// candidate lists of length len, the construction's per-node records, and per
// ant a solution with room for 2n positions and five scratch arrays.
double colonyMemoryNeed(const Problem& problem, double ants, int len);

#endif
