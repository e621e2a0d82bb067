// The steps of the route-reduction phase shared by acs and mmas: the stagnation
// test and its two outcomes, the level change after a success, the current best,
// and the ants building until one completes its solution.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "ColonyFixture.h"
#include "Construction.h"
#include "colonyLoop.h"
#include "colonyState.h"
#include "trails.h"

using colony_state::ants;
using colony_state::bestCurrentSolution;
using colony_state::bestglobalSolution;
using colony_state::createColony;
using colony_state::createNodeArrays;
using colony_state::createTrailMatrices;
using colony_state::find_nn;
using colony_state::IN;
using colony_state::pheromoneMatrix;

using namespace colony_test;

namespace {

constexpr int N = 5;

// Four customers of 3 units, capacity 4: one customer per route, and a minimum
// vehicle count of 12 / 4 = 3.
std::string onePerRoute() {
    std::vector<Record> records(N, Record{3, 0, 10000});
    records[0].demand = 0;
    std::vector<std::vector<double>> d(N, std::vector<double>(N, 10));
    for (int i = 0; i < N; i++)
        d[i][i] = 0;
    return instanceText(records, d, 4);
}

class RouteReductionSteps : public ColonyTest {
  protected:
    void SetUp() override {
        problem = makeProblem(onePerRoute(), 5);
        control = makeControl();
        find_nn(problem.get(), N);
        createNodeArrays(N);
        createTrailMatrices(N);
        tau0 = 0.5;
        initTrails(N, tau0);
        construction = std::make_unique<Construction>(&rnd, *control, problem.get(), N, nullptr);
        search = std::make_unique<ColonySearch>(
            ColonySearch{*control, &rnd, problem.get(), *construction, N, 0, 0});
        bestglobalSolution = new Solution(&rnd, *control, problem.get(), N);
        bestCurrentSolution = new Solution(&rnd, *control, problem.get(), N);
    }
    // Sets the solution's counters and cost.
    static void fill(Solution& sol, int inserted, int noDepots, double cost) {
        sol.inserted = inserted;
        sol.noDepots = noDepots;
        sol.costSoFar = cost;
    }

    Random rnd{3};
    std::unique_ptr<Problem> problem;
    std::unique_ptr<Control_acs> control;
    std::unique_ptr<Construction> construction;
    std::unique_ptr<ColonySearch> search;
};

TEST_F(RouteReductionSteps, MinimumVehicleCountOfTheInstance) {
    EXPECT_EQ(problem->minVehicle, 3);
}

// The level has lasted `elapsed` CPU seconds: it stagnates at five times the last
// success's time and above two seconds.
TEST_F(RouteReductionSteps, StagnationNeedsFiveTimesTheLastSuccessAndTwoSeconds) {
    struct {
        double elapsed, time;
        bool stagnated;
    } const cases[] = {
        {10, 1, true}, {4, 1, false}, {1.5, 0.1, false}, {3, 0.1, true}, {70, 15, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(stagnated(*control, control->getTime() - c.elapsed, c.time), c.stagnated);
    }
}

TEST_F(RouteReductionSteps, StagnationGrantsOneLastAttemptFromTheFirstLevelOnly) {
    struct {
        const char* name;
        double elapsed;
        bool last;          // before the test
        int depotsUsed;     // before the test; the global best has 4 depot returns
        bool goesOn;        // the phase continues
        int depotsUsedThen; // after the test
        bool lastThen;
        bool trailsBack; // the saved trails are restored
    } const cases[] = {
        {"no stagnation", 1, false, 2, true, 2, false, false},
        {"first level: the last attempt, one route below the best", 10, false, 2, true, 3, true,
         true},
        {"a lower level: the limit one higher, the phase ends", 10, false, 0, false, 1, false,
         false},
        {"the last attempt stagnates: the phase ends", 10, true, 3, false, 4, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(*bestglobalSolution, N, 4, 300);
        fill(*bestCurrentSolution, 3, 2, 80);
        initTrails(N, tau0);
        pheromoneMatrix[1][2] = 7;
        search->depotsUsed = c.depotsUsed;
        const double before = control->getTime() - c.elapsed;
        RouteReduction phase{before, c.last, 1.5};

        EXPECT_EQ(continueAfterStagnation(*search, phase, 3000), c.goesOn);
        EXPECT_EQ(search->depotsUsed, c.depotsUsedThen);
        EXPECT_EQ(phase.last, c.lastThen);
        EXPECT_EQ(pheromoneMatrix[1][2], c.trailsBack ? tau0 : 7);
        const Solution& current = *bestCurrentSolution;
        EXPECT_EQ(current.inserted, 3) << "the current best keeps its inserted count";
        EXPECT_EQ(current.noDepots, c.trailsBack ? 0 : 2);
        EXPECT_EQ(current.costSoFar, c.trailsBack ? 3000 : 80);
        if (c.trailsBack)
            EXPECT_GT(phase.start, before) << "the level restarts now";
        else
            EXPECT_EQ(phase.start, before);
    }
}

TEST_F(RouteReductionSteps, SuccessEndsThePhaseInTheLastAttemptOrAtTheMinimumVehicleCount) {
    struct {
        bool last;
        int depotsUsed;
        bool ends;
        int depotsUsedThen;
    } const cases[] = {
        {false, 5, false, 3},  {false, 3, false, 1}, {false, 2, true, 2},
        {false, -1, true, -1}, {true, 6, true, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depotsUsed);
        search->depotsUsed = c.depotsUsed;
        const RouteReduction phase{0, c.last, 1.5};
        EXPECT_EQ(lastLevel(*search, phase), c.ends);
        EXPECT_EQ(search->depotsUsed, c.depotsUsedThen);
    }
}

TEST_F(RouteReductionSteps, CurrentBestTakesMoreNodesOrAsManyStrictlyCheaper) {
    struct {
        int inserted;
        double cost;
        bool taken; // against a current best of 4 nodes at 100
    } const cases[] = {
        {5, 500, true},
        {4, 99, true},
        {4, 100, false},
        {3, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inserted);
        fill(*bestCurrentSolution, 4, 1, 100);
        (*bestCurrentSolution)[1] = 9;
        Solution sol(&rnd, *control, problem.get(), N);
        fill(sol, c.inserted, 0, c.cost);
        sol[1] = 2;
        updateCurrentBest(sol);
        EXPECT_EQ(bestCurrentSolution->inserted, c.taken ? c.inserted : 4);
        EXPECT_EQ(bestCurrentSolution->costSoFar, c.taken ? c.cost : 100);
        EXPECT_EQ(bestCurrentSolution->noDepots, c.taken ? 0 : 1);
        EXPECT_EQ((*bestCurrentSolution)[1], c.taken ? 2 : 9);
    }
}

// Each route holds one customer: with three depot returns an ant completes its
// solution, with one it leaves two customers out.
TEST_F(RouteReductionSteps, AntsBuildUntilOneCompletesAndCountTheLeftOut) {
    ants = 3;
    createColony(ants, &rnd, *control, problem.get());
    struct {
        int depotsUsed;
        int complete;      // index of the ant that completed, or -1
        long long leftOut; // sum of IN afterwards
    } const cases[] = {{3, 0, 0}, {1, -1, 3 * 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depotsUsed);
        for (int j = 0; j < N; j++)
            IN[j] = 0;
        EXPECT_EQ(constructUntilComplete(*construction, c.depotsUsed, N), c.complete);
        EXPECT_EQ(std::accumulate(IN, IN + N, 0LL), c.leftOut);
        EXPECT_EQ(IN[0], 0);
    }
}

} // namespace
