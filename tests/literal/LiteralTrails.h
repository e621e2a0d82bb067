#ifndef LITERAL_TRAILS_H
#define LITERAL_TRAILS_H

// The evaporation of mmas in its plain first form: the factor and the limits
// read again for every entry.
#include "Control_acs.h"
#include "colonyState.h"
#include "mmasTrails.h"

namespace literal {

inline double clamped(double value) {
    if (value > taumax)
        return taumax;
    if (value < taumin)
        return taumin;
    return value;
}

inline void evaporate(Control_acs& control, int n) {
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            colony_state::pheromoneMatrix[i][j] =
                (1 - control.getRHO()) * colony_state::pheromoneMatrix[i][j];
}

inline void evaporateClamped(Control_acs& control, int n) {
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            colony_state::pheromoneMatrix[i][j] =
                clamped((1 - control.getRHO()) * colony_state::pheromoneMatrix[i][j]);
}

} // namespace literal

#endif
