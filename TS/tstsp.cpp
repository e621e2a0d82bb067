// ts: repeated nearest-neighbour constructions, each improved by the tabu swap
// search, until the time limit; then the last solution and the try summary.
#include <utility>

#include "BestSolution.h"
#include "ControlTS.h"
#include "Hybrid.h"
#include "Problem.h"
#include "Random.h"
#include "Solution.h"
#include "Swap.h"
#include "WorkCounters.h"
#include "nearestNeighbor.h"

namespace {

// The first iteration builds deterministically, every later one with random route openers.
void construct(int iter, Random* rnd, Solution& solution) {
    if (iter == 0)
        nearestNeighbor(solution);
    else
        randomizedNearestNeighbor(rnd, solution);
}

bool isComplete(const Solution& solution) {
    return solution.inserted == solution.getProblem()->numberOfCustomers;
}

} // namespace

int main(int argc, char** argv) {
    Control_ts control(argc, argv);
    openSolutionFile(control);
    Random* rnd = new Random(control.getSeed());
    warnOfZeroStream(*rnd, control.getSeed());
    Problem* problem = new Problem(control);
    int iter = 0;

    control.beginTry();
    beginTryCounts(control);
    const int n = problem->numberOfCustomers;
    Solution* currentSolution = new Solution(rnd, control, problem, n);
    // Each construction is built here first, so that a construction that ends
    // unfinished leaves the last complete solution in currentSolution.
    Solution* construction = new Solution(rnd, control, problem, n);
    // With "-lsx", each complete construction is improved by the engine before the tabu search.
    search::Hybrid* hybrid =
        control.getLSX() != 0 ? new search::Hybrid(*problem, rnd, 1, control.getLSK(),
                                                   [&control]() { return control.pastTimeLimit(); })
                              : nullptr;
    while (control.timeLeft()) {
        construct(iter, rnd, *construction);
        work.constructions++;
        if (isComplete(*construction)) {
            std::swap(currentSolution, construction);
            reportSolution(control, *currentSolution);
            if (hybrid && hybrid->improve(*currentSolution))
                reportSolution(control, *currentSolution);
            Swap(rnd, control, *currentSolution);
            reportSolution(control, *currentSolution);
        }
        iter++;
    }

    if (control.hasSolution())
        currentSolution->printOn(control.getOutputStream());
    control.endTry();
    writeTryCounts(control, control.getIterations());

    delete hybrid;
    delete construction;
    delete currentSolution;
    delete problem;
    delete rnd;
    return writeSolutionFile(control.finish());
}
