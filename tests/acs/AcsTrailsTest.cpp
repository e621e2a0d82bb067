// The trail operations of acs: initial value, local update, deposit, reset,
// save and restore, and the periodic convergence check.
#include <gtest/gtest.h>

#include "ColonyFixture.h"
#include "acsTrails.h"
#include "colonyState.h"
#include "trails.h"

using colony_state::createTrailMatrices;
using colony_state::lambda;
using colony_state::pheromoneMatrix;
using colony_state::pheromoneMatrix_BU;

using namespace colony_test;

namespace {

constexpr int N = 4;

// Gives each test fresh 4 by 4 trails filled with tau0. The solutions built here are handed rnd,
// control and problem from the fixture, which outlives them.
class AcsTrails : public ColonyTest {
  protected:
    void SetUp() override {
        problem = makeProblem(uniformInstance(N, 10), 5);
        createTrailMatrices(N);
        // localUpdate() and resetTrails() take no initial value as an argument; the tests expect
        // them to work with this one.
        tau0 = 0.01;
        initTrails(N, tau0);
    }
    // A solution holding the sequence, with the given counters and cost.
    std::unique_ptr<Solution> solution(const std::vector<int>& nodes, int inserted, int noDepots,
                                       double cost) {
        // All nodes are written, even those beyond inserted + noDepots, so a test can place
        // leftovers there that must be ignored.
        auto sol = std::make_unique<Solution>(&rnd, *control, problem.get(), N);
        for (std::size_t p = 0; p < nodes.size(); p++)
            (*sol)[p] = nodes[p];
        sol->inserted = inserted;
        sol->noDepots = noDepots;
        sol->costSoFar = cost;
        return sol;
    }
    Random rnd{1};
    std::unique_ptr<Problem> problem;
    std::unique_ptr<Control_acs> control = makeControl({"-Q", "2", "-rho", "0.5"});
};

TEST_F(AcsTrails, InitialValueInBothMatrices) {
    initTrails(N, 0.25);
    for (int i = 0; i < N; i++)
        for (int j = 0; j < N; j++) {
            EXPECT_EQ(pheromoneMatrix[i][j], 0.25);
            EXPECT_EQ(pheromoneMatrix_BU[i][j], 0.25);
        }
}

// psi weighs tau0 against the old trail: 0 keeps 0.05, 1 gives 0.01, and 0.3 gives 0.035 + 0.003 =
// 0.038.
TEST_F(AcsTrails, LocalUpdateMovesTheArcTowardsTau0) {
    struct {
        const char* psi;
        double expected; // from a trail of 0.05
    } const cases[] = {{"0", 0.05}, {"1", 0.01}, {"0.3", 0.7 * 0.05 + 0.3 * 0.01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.psi);
        auto acs = makeControl({"-psi", c.psi});
        // Set again for each case, because the previous update has changed this arc.
        pheromoneMatrix[1][2] = 0.05;
        localUpdate(*acs, 1, 2);
        EXPECT_DOUBLE_EQ(pheromoneMatrix[1][2], c.expected);
        EXPECT_EQ(pheromoneMatrix[2][1], tau0) << "only the arc taken";
    }
}

// The used positions number inserted + noDepots. The unfinished case has 2 + 1 = 3 of them, 0 3 0,
// so the nodes 1 2 3 behind them gain nothing.
TEST_F(AcsTrails, DepositCoversTheUsedPositionsOnly) {
    // This is 0.025 with the fixture's options and the cost of 40 used below, so an arc used once
    // goes from 0.01 to about 0.035.
    const double amount = 2 * 0.5 / 40; // Q * RHO / cost
    struct {
        const char* name;
        std::vector<int> nodes;
        int inserted, noDepots;
        std::vector<std::pair<int, int>> arcs; // arcs gaining one deposit each, repeated if twice
    } const cases[] = {
        {"complete: no deposit on the way back",
         {0, 2, 1, 0, 3},
         4,
         1,
         {{0, 2}, {2, 1}, {1, 0}, {0, 3}}},
        {"consecutive depot returns reach the diagonal",
         {0, 1, 0, 0, 2, 3},
         4,
         2,
         {{0, 1}, {1, 0}, {0, 0}, {0, 2}, {2, 3}}},
        {"an arc used twice gains twice", {0, 1, 0, 1}, 3, 1, {{0, 1}, {1, 0}, {0, 1}}},
        {"unfinished: the positions placed", {0, 3, 0, 1, 2, 3}, 2, 1, {{0, 3}, {3, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        initTrails(N, tau0);
        auto sol = solution(c.nodes, c.inserted, c.noDepots, 40);
        depositOnSolution(*control, *sol);
        double expected[N][N];
        for (int i = 0; i < N; i++)
            for (int j = 0; j < N; j++)
                expected[i][j] = tau0;
        // An arc listed twice is raised by two separate additions, as two deposits would do, so
        // that rounding agrees with the exact comparison below.
        for (const auto& arc : c.arcs)
            expected[arc.first][arc.second] += amount;
        for (int i = 0; i < N; i++)
            for (int j = 0; j < N; j++)
                EXPECT_EQ(pheromoneMatrix[i][j], expected[i][j]) << i << "," << j;
    }
}

TEST_F(AcsTrails, SaveResetRestore) {
    pheromoneMatrix[1][3] = 7;
    saveTrails(N);
    resetTrails(N);
    EXPECT_EQ(pheromoneMatrix[1][3], tau0);
    EXPECT_EQ(pheromoneMatrix_BU[1][3], 7);
    // Written after the save, so restoring has to discard it and bring back tau0.
    pheromoneMatrix[2][2] = 9;
    restoreTrails(N);
    EXPECT_EQ(pheromoneMatrix[1][3], 7);
    EXPECT_EQ(pheromoneMatrix[2][2], tau0);
}

// Iterations 49 and 51 show that the check acts on multiples of fifty, not from fifty onwards; the
// last case shows that the iteration count alone does not cause a reset.
TEST_F(AcsTrails, ConvergedTrailsResetEveryFiftyIterations) {
    lambda = 0.05;
    // Every row with one outstanding entry: the branching factor is 1.
    auto converge = [] {
        // The high entry is at column i + 1, wrapping to column 0 in the last row. With lambda
        // 0.05 the usual threshold is 1 + 0.05 * (5 - 1) = 1.2, which only the 5 exceeds.
        for (int i = 0; i < N; i++)
            for (int j = 0; j < N; j++)
                pheromoneMatrix[i][j] = j == (i + 1) % N ? 5 : 1;
    };
    struct {
        int iterations;
        bool converged;
        bool reset;
    } const cases[] = {{49, true, false},
                       {50, true, true},
                       {51, true, false},
                       {100, true, true},
                       {50, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iterations);
        // A new control for each case keeps the iterations counted for one case out of the next.
        auto acs = makeControl();
        for (int k = 0; k < c.iterations; k++)
            acs->incrementIterations();
        if (c.converged)
            converge();
        else
            initTrails(N, 3);
        // This is 5 or 3, both different from tau0, so a reset cannot be mistaken for an untouched
        // trail.
        const double before = pheromoneMatrix[0][1];
        checkBranching(*acs, problem.get());
        EXPECT_EQ(pheromoneMatrix[0][1], c.reset ? tau0 : before);
    }
}

} // namespace
