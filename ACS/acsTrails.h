#ifndef ACS_TRAILS_H
#define ACS_TRAILS_H

#include "Control_acs.h"

// The trail operations of acs beside the shared ones (trails.h).

// The arc (i, j) an ant has taken moves towards tau0:
// (1 - PSI) * trail + PSI * tau0.
void localUpdate(Control_acs& control, int i, int j);
// pheromoneMatrix_BU becomes a copy of pheromoneMatrix (n x n).
void saveTrails(int n);

#endif
