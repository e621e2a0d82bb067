// acs: an ant colony system for the routing problem. Each try starts from the
// nearest-neighbour solution, reduces the number of routes with the colony under
// a shrinking limit of depot returns, then lowers the cost until the time is up.
#include <iostream>

#include "Construction.h"
#include "Control_acs.h"
#include "Problem.h"
#include "Random.h"
#include "Solution.h"
#include "acsTrails.h"
#include "colonyLoop.h"
#include "colonyState.h"
#include "trails.h"

namespace {

// What one try of the colony works with.
struct Search {
    Control_acs& control;       // parameters and run bookkeeping
    Random* rnd;                // the run's random stream
    Problem* problem;           // the instance
    Construction& construction; // the ants' construction, with the local trail update
    int n;                      // node count
    int r;                      // 1: random swap search, else sweeping swap search
    int depotsUsed;             // depot returns an ant may add
};

// The route-reduction phase: asks for two routes fewer than the best after each
// success, grants one last attempt with one route fewer after a stagnation, and
// ends after that attempt, a second stagnation, the minimum vehicle count, or
// the time limit.
void reduceRoutes(Search& s) {
    Control_acs& control = s.control;
    Solution& best = *bestglobalSolution;
    double start = control.getTime(); // CPU seconds into the try when the level began
    s.depotsUsed = best.noDepots - 2;
    for (int j = 0; j < s.n; j++)
        IN[j] = 0;
    bool last = false; // the last attempt is under way
    double time = 1.5; // CPU seconds the last success took

    for (;;) { // next
        if (stagnated(control, start, time)) {
            if (s.depotsUsed != best.noDepots - 2) {
                s.depotsUsed++;
                return;
            }
            last = true;
            bestCurrentSolution->noDepots = 0;
            bestCurrentSolution->costSoFar = 10 * best.costSoFar;
            start = control.getTime();
            s.depotsUsed = best.noDepots - 1;
            restoreTrails(s.n);
        }
        control.incrementIterations();

        const int complete = constructUntilComplete(s.construction, s.depotsUsed, s.n);
        if (complete >= 0) {
            const Solution& sol = *colony[complete]->currentSolution;
            time = control.getTime() - start;
            depositOnSolution(control, sol);
            saveTrails(s.n);
            resetTrails(s.n);
            control.setCurrentCost(sol.costSoFar, sol.noDepots);
            start = control.getTime();
            best.copySolution(sol);
            if (last || s.depotsUsed + 1 <= s.problem->minVehicle)
                return;
            s.depotsUsed -= 2;
            continue;
        }

        updateCurrentBest(improveIterationBest(s.r, s.rnd, control));
        depositOnSolution(control, best);
        depositOnSolution(control, *bestCurrentSolution);
        checkBranching(control, s.problem);
        if (!control.timeLeft())
            return;
    }
}

// The cost phase: a complete iteration best with fewer routes, or else a
// strictly lower cost, replaces the global best.
void lowerCost(Search& s) {
    Control_acs& control = s.control;
    Solution& best = *bestglobalSolution;
    restoreTrails(s.n);
    writeRouteReductionResult(control);
    while (control.timeLeft()) {
        control.incrementIterations();
        constructAll(s.construction, s.depotsUsed);
        const Solution& sol = improveIterationBest(s.r, s.rnd, control);
        if (sol.inserted == s.n) {
            if (sol.noDepots < best.noDepots) {
                best.copySolution(sol);
                s.depotsUsed = best.noDepots;
                control.setCurrentCost(sol.costSoFar, sol.noDepots);
            } else if (sol.costSoFar < best.costSoFar) {
                best.copySolution(sol);
                control.setCurrentCost(sol.costSoFar, sol.noDepots);
            }
        }
        depositOnSolution(control, best);
        checkBranching(control, s.problem);
    }
}

// One try; false when the instance is refused.
bool runTry(Search& s) {
    s.control.beginTry();
    s.r = s.control.getRandom();
    ants = colonySize(s.control, s.n);
    lambda = 0.05;
    createTrailMatrices(s.n);
    if (!startReferenceSolutions(s.rnd, s.control, s.problem))
        return false;
    createColony(ants, s.rnd, s.control, s.problem);
    tau0 = ants / bestglobalSolution->costSoFar;
    initTrails(s.n, tau0);
    depositOnSolution(s.control, *bestglobalSolution);
    reduceRoutes(s);
    lowerCost(s);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Control_acs control(argc, argv);
    Random* rnd = new Random(control.getSeed());
    warnOfZeroStream(*rnd, control.getSeed());
    Problem* problem = new Problem(control);
    const int n = problem->numberOfCustomers;
    const int len = candidateListLength(n, control.getNN());
    find_nn(problem, len);
    createNodeArrays(n);

    Construction construction(rnd, control, problem, len, localUpdate);
    Search search{control, rnd, problem, construction, n, 0, 0};
    bool refused = false;
    while (control.triesLeft() && !refused)
        refused = !runTry(search);
    if (!refused) {
        control.endTry();
        if (bestglobalSolution)
            bestglobalSolution->printOn(control.getOutputStream());
    }

    releaseColonyState();
    delete problem;
    delete rnd;
    const int status = control.finish();
    return refused ? 2 : status;
}
