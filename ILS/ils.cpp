// ils: iterated local search on the routing model. Each try builds a start,
// removes routes by route elimination for a share of the time, then lowers the
// route time by ruin and recreate with local search until the time limit; the
// best solution of the try and its summary are written at its end.
#include "BestSolution.h"
#include "ControlILS.h"
#include "IteratedSearch.h"
#include "Problem.h"
#include "Random.h"
#include "Solution.h"
#include "WorkCounters.h"

int main(int argc, char** argv) {
    Control_ils control(argc, argv);
    openSolutionFile(control);
    Random* rnd = new Random(control.getSeed());
    warnOfZeroStream(*rnd, control.getSeed());
    Problem* problem = new Problem(control);
    const int n = problem->numberOfCustomers;
    Solution* best = new Solution(rnd, control, problem, n);
    bool built = true;
    while (built && control.triesLeft()) {
        control.beginTry();
        beginTryCounts(control);
        IteratedSearch search(control, *problem, rnd);
        built = search.run(*best);
        work.evaluations += search.evaluations();
        if (built && control.hasSolution())
            best->printOn(control.getOutputStream());
        control.endTry();
        writeTryCounts(control, control.getIterations());
    }
    delete best;
    delete problem;
    delete rnd;
    const int status = writeSolutionFile(control.finish());
    return built ? status : 2;
}
