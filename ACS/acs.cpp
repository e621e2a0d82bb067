// acs: an ant colony system for the routing problem. Each try starts from the
// nearest-neighbour solution, reduces the number of routes with the colony under
// a shrinking limit of depot returns, then lowers the cost until the time is up.
#include "BestSolution.h"
#include "ColonyRun.h"
#include "Control_acs.h"
#include "Solution.h"
#include "acsTrails.h"
#include "colonyLoop.h"
#include "colonyState.h"
#include "trails.h"

using colony_state::ants;
using colony_state::bestCurrentSolution;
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
    RouteReduction phase = startRouteReduction(s, 1.5);
    for (;;) { // next
        if (!continueAfterStagnation(s, phase, 10 * best.costSoFar))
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
            depositOnSolution(control, sol);
            saveTrails(s.n);
            resetTrails(s.n);
            reportSolution(control, sol);
            phase.start = control.getTime();
            best.copySolution(sol);
            if (lastLevel(s, phase))
                return;
            continue;
        }

        updateCurrentBest(improved);
        depositOnSolution(control, best);
        depositOnSolution(control, *bestCurrentSolution);
        checkBranching(control, s.problem);
        if (!control.timeLeft())
            return;
    }
}

// End of a cost-phase iteration: the global best deposits.
void depositOnBest(ColonySearch& s) {
    depositOnSolution(s.control, *bestglobalSolution);
}

// One try; false when the instance is refused.
bool runTry(ColonySearch& s) {
    if (!startTry(s))
        return false;
    tau0 = ants / bestglobalSolution->costSoFar;
    initTrails(s.n, tau0);
    depositOnSolution(s.control, *bestglobalSolution);
    reduceRoutes(s);
    lowerCost(s, nullptr, depositOnBest);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Control_acs control(argc, argv);
    openSolutionFile(control);
    bool ran = false;
    {
        ColonyRun run(control, localUpdate);
        ran = run.runTries(runTry);
        if (ran)
            run.report();
    }
    const int status = writeSolutionFile(control.finish());
    return ran ? status : 2;
}
