/*
 * Runs the engine on a private copy: the given solution is loaded into work_, completed, improved,
 * and overwritten only if the result wins.
 */
#include "Hybrid.h"

#include "Perturbation.h"
#include "Solution.h"

namespace search {

Hybrid::Hybrid(const Problem& problem, Random* rnd, int mode, int neighbours,
               std::function<bool()> stop)
    : P(problem), mode_(mode), neighbours_(problem, neighbours), ls_(problem, neighbours_, rnd),
      work_(problem), placement_(ls_, std::move(stop)) {}

bool Hybrid::improve(Solution& solution) {
    const bool wasComplete = solution.inserted == P.numberOfCustomers;
    work_.load(solution);
    ls_.attach(work_);
    if (!work_.complete()) {
        std::vector<int> pool;
        // The swap empties work_.unplaced, so emptyPool can put back there just what it fails to
        // place.
        pool.swap(work_.unplaced);
        placement_.maxSteps = 20 * static_cast<int>(pool.size());
        if (!placement_.emptyPool(pool))
            return false;
    }
    ls_.run(work_);
    const int routes = solution.noDepots + 1;
    // With noDepots = 4 and a complete start, 4 routes win at any cost, 5 need a lower cost, 6
    // lose.
    const bool better =
        !wasComplete || work_.routeCount() < routes ||
        (work_.routeCount() == routes && work_.cost() < solution.costSoFar - COST_EPSILON);
    if (!better)
        return false;
    work_.exportTo(solution);
    return true;
}

} // namespace search
