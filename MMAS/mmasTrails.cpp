#include "mmasTrails.h"

#include "colonyState.h"
#include "trails.h"

using colony_state::ants;
using colony_state::bestCurrentSolution;
using colony_state::bestglobalSolution;
using colony_state::pheromoneMatrix;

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

// The two evaporations pass over the whole matrix at every iteration. On x86-64
// GCC also compiles them for AVX2, chosen when the processor has it: the same
// correctly rounded products and comparisons, four entries per instruction (no
// fused multiply-add, which would round differently). Not with clang, whose
// version 14 emits the dispatcher only in a file that also calls the function.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define WHOLE_MATRIX_PASS __attribute__((target_clones("avx2", "default")))
#else
#define WHOLE_MATRIX_PASS
#endif

// The factor and the limits are read once: the matrix rows do not overlap them.
WHOLE_MATRIX_PASS void evaporate(Control_acs& control, int n) {
    const double keep = 1 - control.getRHO();
    for (int i = 0; i < n; i++) {
        double* row = pheromoneMatrix[i];
        for (int j = 0; j < n; j++)
            row[j] = keep * row[j];
    }
}

WHOLE_MATRIX_PASS void evaporateClamped(Control_acs& control, int n) {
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
