// nearest: one deterministic nearest-neighbour construction, reported as a single try.
#include "BestSolution.h"
#include "Control.h"
#include "Problem.h"
#include "Random.h"
#include "Solution.h"
#include "WorkCounters.h"
#include "nearestNeighbor.h"

int main(int argc, char** argv) {
    Control control(argc, argv);
    // The one construction is the result, however long it took.
    control.keepLateReports();
    openSolutionFile(control);
    Random* rnd = new Random(control.getSeed());
    std::ostream& os = control.getOutputStream();
    Problem* problem = new Problem(control);

    control.beginTry();
    beginTryCounts(control);
    Solution solution(rnd, control, problem, problem->numberOfCustomers);
    nearestNeighbor(solution);
    work.constructions++;
    reportSolution(control, solution);
    control.endTry();
    writeTryCounts(control, control.getIterations());

    if (control.hasSolution())
        solution.printOn(os);
    os << "time:" << control.getTime() << std::endl;

    const int status = writeSolutionFile(control.finish());
    delete rnd;
    delete problem;
    return status;
}
