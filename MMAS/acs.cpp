// mmas: a max-min ant system for the routing problem. Each try starts from the
// nearest-neighbour solution, reduces the number of routes with the colony under
// a shrinking limit of depot returns, then lowers the cost until the time is up,
// the trails kept between two limits that follow the global best.
#include <cmath>
#include <iostream>

#include "BestSolution.h"
#include "ColonyRun.h"
#include "Control_acs.h"
#include "Solution.h"
#include "colonyLoop.h"
#include "colonyState.h"
#include "mmasTrails.h"
#include "trails.h"

using colony_state::ants;
using colony_state::bestglobalSolution;
using colony_state::colony;

namespace {

// The route-reduction phase: asks for two routes fewer than the best after each
// success, grants one last attempt with one route fewer after a stagnation, and
// ends after that attempt, a second stagnation, the minimum vehicle count, or
// the time limit.
void reduceRoutes(ColonySearch& s) {
    Control_acs& control = s.control;
    Solution& best = *bestglobalSolution;
    RouteReduction phase = startRouteReduction(s, 15.0);
    for (;;) { // next
        if (!continueAfterStagnation(s, phase, 0))
            return;
        control.incrementIterations();

        const int complete = constructUntilComplete(s.construction, s.depotsUsed, s.n);
        const Solution* done = complete >= 0 ? colony[complete]->currentSolution : nullptr;
        const Solution& improved = done ? *done : improveIterationBest(s.r, s.rnd, control);
        // Without the engine (-lsx) the iteration best of a level not reached
        // stays incomplete; the engine may place what its ants left out, and
        // the level is reached when that gives fewer routes than the best.
        if (done || (improved.inserted == s.n && improved.noDepots < best.noDepots)) {
            const Solution& sol = improved;
            phase.time = control.getTime() - phase.start;
            evaporateClamped(control, s.n);
            best.copySolution(sol);
            update_global_best(s.problem, control.getQ());
            reportSolution(control, sol);
            phase.start = control.getTime();
            updateTrailLimits(control, s.n);
            if (lastLevel(s, phase))
                return;
            continue;
        }

        updateCurrentBest(improved);
        evaporate(control, s.n);
        depositOnCurrentBest(control);
        evaporateClamped(control, s.n);
        update_global_best(s.problem, control.getQ());
        checkBranching(control, s.problem);
        if (!control.timeLeft())
            return;
    }
}

// Cost phase: a new global best moves the trail limits.
void followNewBest(ColonySearch& s) {
    updateTrailLimits(s.control, s.n);
}

// End of a cost-phase iteration: clamped evaporation and the global-best deposit.
void evaporateAndDeposit(ColonySearch& s) {
    evaporateClamped(s.control, s.n);
    update_global_best(s.problem, s.control.getQ());
}

// One try; false when the instance is refused.
bool runTry(ColonySearch& s) {
    if (!startTry(s))
        return false;
    rad = std::pow(0.05, 1.0 / s.n);
    tau0 = ants / bestglobalSolution->costSoFar;
    setTrailLimits(tau0, s.n);
    initTrails(s.n, tau0);
    reduceRoutes(s);
    lowerCost(s, followNewBest, evaporateAndDeposit);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Control_acs control(argc, argv);
    openSolutionFile(control);
    bool ran = false;
    {
        ColonyRun run(control, nullptr);
        ran = run.runTries(runTry);
        if (ran) {
            run.report();
            std::cout << "Iterations:" << control.getIterations() << std::endl;
        }
    }
    int status = writeSolutionFile(control.finish());
    // With "-o" the count is the only line on standard output; it must not be lost silently.
    if (status == 0 && !std::cout) {
        std::cerr << "Error: writing the iteration count to standard output failed" << std::endl;
        status = 2;
    }
    return ran ? status : 2;
}
