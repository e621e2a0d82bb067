/*
 * Caches the parts of the heuristics that change only with a node's count in IN: its cube, and eta
 * and theta for a first step from the depot.
 */
#include "StepHeuristics.h"

#include "colonyState.h"

using colony_state::IN;

StepHeuristics::StepHeuristics(const Problem& problem)
    : problem_(problem), later_(problem.tables().allLater()), windowPairs_(problem.maxTW),
      cubedCount_(problem.numberOfCustomers, -1), cubedValue_(problem.numberOfCustomers, 0.0),
      opening_(problem.numberOfCustomers) {}

void StepHeuristics::refreshCubes() {
    for (int c = 0; c < problem_.numberOfCustomers; c++)
        cubeOfLeftOut(c);
}

double StepHeuristics::cubeOfLeftOut(int c) {
    // Testing for any difference, not just growth, also catches a count that was set back.
    if (cubedCount_[c] != IN[c]) {
        cubedCount_[c] = IN[c];
        cubedValue_[c] = NodeTables::cubeOfCount(IN[c]);
    }
    return cubedValue_[c];
}

void StepHeuristics::opening(int c, double& etaOut, double& thetaOut) {
    // From the depot (time 0, window 0) both values depend on c and IN[c] only.
    Opening& o = opening_[c];
    // Repeated calls with an unchanged count return the stored pair without computing the
    // heuristics again.
    if (o.leftOut != IN[c]) {
        o.leftOut = IN[c];
        heuristics(c, 0, 0, problem_.distanceMatrix[0][c], problem_.startTW[c][0],
                   problem_.endTW[c][0], cubeOfLeftOut(c), o.eta, o.theta);
    }
    etaOut = o.eta;
    thetaOut = o.theta;
}
