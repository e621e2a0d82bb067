#include "mmasTrails.h"

#include "colonyState.h"
#include "trails.h"

double taumax = 0;
double taumin = 0;
double rad = 0;

namespace {
double clamped(double value) {
    if (value > taumax)
        return taumax;
    if (value < taumin)
        return taumin;
    return value;
}
} // namespace

// The factor and the limits are read once: the matrix rows do not overlap them.
void evaporate(Control_acs& control, int n) {
    const double keep = 1 - control.getRHO();
    for (int i = 0; i < n; i++) {
        double* row = pheromoneMatrix[i];
        for (int j = 0; j < n; j++)
            row[j] = keep * row[j];
    }
}

void evaporateClamped(Control_acs& control, int n) {
    const double keep = 1 - control.getRHO();
    const double top = taumax;
    const double bottom = taumin;
    for (int i = 0; i < n; i++) {
        double* row = pheromoneMatrix[i];
        for (int j = 0; j < n; j++) {
            const double value = keep * row[j];
            row[j] = value > top ? top : value < bottom ? bottom : value;
        }
    }
}

void setTrailLimits(double top, int n) {
    taumax = top;
    const double share = n * 0.5 - 1;
    taumin = share > 0 ? top * (1 - rad) / (share * rad) : top;
    if (taumin > taumax)
        taumin = taumax;
}

void updateTrailLimits(Control_acs& control, int n) {
    setTrailLimits(1 / (control.getRHO() * bestglobalSolution->costSoFar), n);
}

void update_global_best(Problem* problem, double Q) {
    const Solution& b = *bestglobalSolution;
    const int positions = problem->numberOfCustomers + b.noDepots;
    int source = 0;
    for (int k = 1; k < positions; k++) {
        double& trail = pheromoneMatrix[source][b[k]];
        trail = clamped(trail + Q / b.costSoFar);
        source = b[k];
    }
}

void depositOnCurrentBest(Control_acs& control) {
    for (int k = 0; k < ants; k++)
        depositOnSolution(control, *bestCurrentSolution);
}
