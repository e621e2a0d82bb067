#ifndef STEP_HEURISTICS_H
#define STEP_HEURISTICS_H

#include <vector>

#include "NodeTables.h"
#include "Problem.h"

// The heuristics of the ant's rule for one candidate: eta (how soon its service
// can start, against its window and the left-out count) and theta (how much
// window time it keeps after the chosen window). Reads IN of the colony state;
// keeps IN's cubes and the values of the route openers, which change only with IN.
class StepHeuristics {
  public:
    explicit StepHeuristics(const Problem& problem);

    // Brings the cubes of IN up to date (IN stays as it is during a construction).
    void refreshCubes();
    // IN[c] cubed, as refreshCubes left it.
    double cube(int c) const { return cubedValue_[c]; }
    // IN[c] cubed, computed again only when IN[c] has changed.
    double cubeOfLeftOut(int c);

    // eta and theta of node c in window w, at time T, D away from the ant.
    // B and E: the start and end of window w; cube: IN[c] cubed.
    inline void heuristics(int c, int w, double T, double D, double B, double E, double cube,
                           double& etaOut, double& thetaOut) const;
    // eta and theta of node c as a route's first customer.
    void opening(int c, double& etaOut, double& thetaOut);

  private:
    const Problem& problem_;                // the instance
    const NodeTables::LaterWindows* later_; // the tables' later-window sums, read directly
    const int windowPairs_;                 // maxTW: the stride of later_
    std::vector<long long> cubedCount_;     // per node: the IN value whose cube cubedValue_ holds
    std::vector<double> cubedValue_;        // per node: IN cubed, as pow computes it
    // The heuristics of a node as a route's first customer, kept per node.
    struct Opening {
        long long leftOut = -1; // the IN value they were computed with
        double eta = 0;         // eta from the depot at time 0
        double theta = 0;       // theta likewise
    };
    std::vector<Opening> opening_;
};

[[gnu::always_inline]] inline void StepHeuristics::heuristics(int c, int w, double T, double D,
                                                              double B, double E, double cube,
                                                              double& etaOut,
                                                              double& thetaOut) const {
    // Time to the start of service: the travel, or the travel and the wait.
    const double delta = T + D > B ? D : B - T;
    const double x = delta * ((E - T) - cube);
    etaOut = x > 1 ? 1 / x : 1.0;

    // The window time the node still has after the chosen window.
    const NodeTables::LaterWindows& later = later_[static_cast<std::size_t>(c) * windowPairs_ + w];
    const double y = later.length * (later.end - T - D) - later.cube;
    thetaOut = y > 1 ? 1 / y : 1.0;
}

#endif
