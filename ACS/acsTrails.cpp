/*
 * Moves trails towards tau0 and copies the matrix.
 */
#include "acsTrails.h"

#include "colonyState.h"
#include "trails.h"

using colony_state::pheromoneMatrix;
using colony_state::pheromoneMatrix_BU;

void localUpdate(Control_acs& control, int i, int j) {
    // With psi 0.3, trail 2 and tau0 1: 0.7 * 2 + 0.3 * 1 = 1.7.
    const double psi = control.getPSI();
    pheromoneMatrix[i][j] = (1 - psi) * pheromoneMatrix[i][j] + psi * tau0;
}

void saveTrails(int n) {
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            pheromoneMatrix_BU[i][j] = pheromoneMatrix[i][j];
}
