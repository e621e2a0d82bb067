/*
 * Sets, restores and reinforces the trails that steer the ants, and puts them back to tau0 once
 * they have narrowed too far. The matrices have to exist, and tau0 to be set, before these calls.
 */
#include "trails.h"

#include "colonyState.h"

using colony_state::node_branching;
using colony_state::pheromoneMatrix;
using colony_state::pheromoneMatrix_BU;

double tau0 = 0;

namespace {
constexpr double min_branching = 1.0001;  // average branching factor below which the trails reset
constexpr long long branchingPeriod = 50; // iterations between two convergence checks
} // namespace

void initTrails(int n, double value) {
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            pheromoneMatrix[i][j] = value;
            pheromoneMatrix_BU[i][j] = value;
        }
}

void resetTrails(int n) {
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            pheromoneMatrix[i][j] = tau0;
}

void restoreTrails(int n) {
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            pheromoneMatrix[i][j] = pheromoneMatrix_BU[i][j];
}

void depositOnSolution(Control_acs& control, const Solution& s) {
    // With 5 inserted and 2 depots, positions 0 to 6 give six arcs; the implicit return to the
    // depot gains nothing.
    const int used = s.inserted + s.noDepots;
    for (int k = 1; k < used; k++)
        pheromoneMatrix[s[k - 1]][s[k]] += control.getQ() * control.getRHO() / s.costSoFar;
}

void checkBranching(Control_acs& control, Problem* problem) {
    // Tested first, since node_branching scans the whole matrix.
    if (control.getIterations() % branchingPeriod != 0)
        return;
    if (node_branching(problem) < min_branching)
        resetTrails(problem->numberOfCustomers);
}
