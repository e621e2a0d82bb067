// The trail operations of mmas: evaporation with and without the clamp, the
// trail limits, the global-best deposit, the repeated current-best deposit and
// the branching reset.
#include <gtest/gtest.h>

#include <cmath>

#include "ColonyFixture.h"
#include "colonyState.h"
#include "mmasTrails.h"
#include "trails.h"

using colony_state::ants;
using colony_state::bestCurrentSolution;
using colony_state::bestglobalSolution;
using colony_state::createTrailMatrices;
using colony_state::lambda;
using colony_state::pheromoneMatrix;

using namespace colony_test;

namespace {

// Node 0 is the depot, which leaves three customers. The matrix is small enough to compare entry
// by entry.
constexpr int N = 4;

// The trail matrix, the limits and tau0 are globals shared with the code under test, so SetUp
// gives them fresh values before each test. The starting trail of 0.5 lies strictly between the
// limits 0.25 and 2, so an untouched entry can be told from a clamped one.
class MmasTrails : public ColonyTest {
  protected:
    void SetUp() override {
        problem = makeProblem(uniformInstance(N, 10), 5);
        createTrailMatrices(N);
        tau0 = 0.5;
        initTrails(N, tau0);
        taumax = 2;
        taumin = 0.25;
    }
    // Replaces the solution's sequence, counters and cost.
    static void fill(Solution& sol, const std::vector<int>& nodes, int inserted, int noDepots,
                     double cost) {
        // Only the positions given are written; later ones keep what they held. The counters must
        // therefore agree with the list: inserted + noDepots is the number of positions in use.
        for (std::size_t p = 0; p < nodes.size(); p++)
            sol[p] = nodes[p];
        sol.inserted = inserted;
        sol.noDepots = noDepots;
        sol.costSoFar = cost;
    }
    Random rnd{1};
    std::unique_ptr<Problem> problem;
    // The rate 0.2 and Q = 3 return as plain numbers in the expected values below, as in 1 - 0.2
    // or 3 * 0.2 / 40; a change here must be carried over there.
    std::unique_ptr<Control_acs> control = makeControl({"-rho", "0.2", "-Q", "3"});
};

TEST_F(MmasTrails, EvaporationClampedOrNot) {
    // The entries cover a value that stays inside the limits, one above (5 -> 4 -> 2), one that
    // falls below (0.25 -> 0.2 -> 0.25) and one that lands on the upper limit (2.5 -> 2).
    struct {
        double entry;
        double plain;   // (1 - 0.2) * entry
        double clamped; // then into [0.25, 2]
    } const cases[] = {{1, 0.8, 0.8}, {5, 4, 2}, {0.25, 0.2, 0.25}, {2.5, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        initTrails(N, c.entry);
        evaporate(*control, N);
        EXPECT_DOUBLE_EQ(pheromoneMatrix[1][2], c.plain);
        EXPECT_DOUBLE_EQ(pheromoneMatrix[0][0], c.plain) << "the diagonal too";
        // The plain evaporation has already changed the matrix, so it is filled again; otherwise
        // the clamped one would start from 0.8 * entry.
        initTrails(N, c.entry);
        evaporateClamped(*control, N);
        EXPECT_DOUBLE_EQ(pheromoneMatrix[1][2], c.clamped);
        EXPECT_DOUBLE_EQ(pheromoneMatrix[3][3], c.clamped);
    }
}

TEST_F(MmasTrails, LimitsFollowTheTopValue) {
    // The lower limit is top * (1 - rad) / ((n / 2 - 1) * rad), held at top. For n = 10, rad is
    // about 0.741 and the limit about 0.087. For n = 4 the formula gives about 1.11, above the top
    // value 1, so taumin becomes 1. At n = 2 the divisor is 0 and at n = 1 it is negative, so the
    // formula cannot be used.
    struct {
        int n;
        double top;
        double taumin;
    } const cases[] = {
        {101, 0.01,
         0.01 * (1 - std::pow(0.05, 1.0 / 101)) / ((101 * 0.5 - 1) * std::pow(0.05, 1.0 / 101))},
        {10, 1, (1 - std::pow(0.05, 0.1)) / (4 * std::pow(0.05, 0.1))},
        {4, 1, 1}, // the formula gives more than taumax
        {3, 1, 1}, // the formula gives more than taumax
        {2, 1, 1}, // no positive divisor: taumin is taumax
        {1, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // rad is a global, not an argument of setTrailLimits, so it has to match n before the
        // call.
        rad = std::pow(0.05, 1.0 / c.n);
        setTrailLimits(c.top, c.n);
        EXPECT_EQ(taumax, c.top);
        EXPECT_DOUBLE_EQ(taumin, c.taumin);
        EXPECT_LE(taumin, taumax);
    }
}

TEST_F(MmasTrails, LimitsOfTheGlobalBest) {
    bestglobalSolution = new Solution(&rnd, *control, problem.get(), N);
    bestglobalSolution->costSoFar = 50;
    rad = std::pow(0.05, 1.0 / 101);
    updateTrailLimits(*control, 101);
    // The top value is 1 / (rho * best cost), here 1 / (0.2 * 50) = 0.1. A better global best
    // raises both limits.
    EXPECT_DOUBLE_EQ(taumax, 1 / (0.2 * 50));
    EXPECT_DOUBLE_EQ(taumin, taumax * (1 - rad) / ((101 * 0.5 - 1) * rad));
}

TEST_F(MmasTrails, GlobalBestDepositIsClampedPerArc) {
    bestglobalSolution = new Solution(&rnd, *control, problem.get(), N);
    // With Q = 3 a cost of 12 deposits 0.25, so an arc used twice goes 0.5 -> 0.75 -> 1. A cost of
    // 1 gives 3.5, cut to 2. The negative cost is there to reach the lower limit: 0.26 - 0.03 =
    // 0.23 is lifted to 0.25.
    struct {
        const char* name;
        std::vector<int> nodes; // n + noDepots positions
        int noDepots;
        double cost;
        double start;                          // every entry before
        std::vector<std::pair<int, int>> arcs; // in order, repeated arcs twice
    } const cases[] = {
        {"one route: no arc back to the depot", {0, 2, 1, 3}, 0, 12, 0.5, {{0, 2}, {2, 1}, {1, 3}}},
        {"an arc used twice",
         {0, 1, 0, 1, 0, 2},
         2,
         12,
         0.5,
         {{0, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 2}}},
        {"above taumax", {0, 1, 2, 3}, 0, 1, 0.5, {{0, 1}, {1, 2}, {2, 3}}},
        {"below taumin after the deposit", {0, 1, 2, 3}, 0, -100, 0.26, {{0, 1}, {1, 2}, {2, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(*bestglobalSolution, c.nodes, N, c.noDepots, c.cost);
        initTrails(N, c.start);
        double expected[N][N];
        for (int i = 0; i < N; i++)
            for (int j = 0; j < N; j++)
                expected[i][j] = c.start;
        for (const auto& arc : c.arcs) {
            double& e = expected[arc.first][arc.second];
            // The clamp follows each single deposit, not the whole round, and the model repeats
            // that order so that the results can be compared exactly. The whole matrix is checked,
            // so a deposit on a reverse arc or on the way back to the depot would show.
            e = std::min(taumax, std::max(taumin, e + 3 / c.cost));
        }
        update_global_best(problem.get(), 3);
        for (int i = 0; i < N; i++)
            for (int j = 0; j < N; j++)
                EXPECT_EQ(pheromoneMatrix[i][j], expected[i][j]) << i << "," << j;
    }
}

TEST_F(MmasTrails, CurrentBestDepositsOncePerAnt) {
    bestCurrentSolution = new Solution(&rnd, *control, problem.get(), N);
    fill(*bestCurrentSolution, {0, 2, 0, 1}, 3, 1, 40); // unfinished: node 3 left out
    ants = 3;
    depositOnCurrentBest(*control);
    // Three ants add 0.015 each, 0.5 -> 0.545. The sum is built by repeated addition because one
    // product could round differently and break the exact comparison.
    double arc = tau0;
    for (int k = 0; k < 3; k++)
        arc += 3 * 0.2 / 40;
    EXPECT_EQ(pheromoneMatrix[0][2], arc);
    EXPECT_EQ(pheromoneMatrix[2][0], arc);
    EXPECT_EQ(pheromoneMatrix[0][1], arc);
    EXPECT_EQ(pheromoneMatrix[1][3], tau0) << "beyond the positions used";
}

// After the last-attempt reset the current best costs 0: its deposit is infinite,
// and the clamped evaporation right after brings the entry down to taumax.
TEST_F(MmasTrails, ZeroCostDepositIsInfiniteThenClamped) {
    bestCurrentSolution = new Solution(&rnd, *control, problem.get(), N);
    fill(*bestCurrentSolution, {0, 2, 1}, 3, 0, 0);
    ants = 2;
    // The deposit divides by the cost, so 0 gives infinity in floating point. Scaling by 0.8
    // leaves it infinite, and only the clamp makes it finite again, which is why the two calls
    // must come in this order.
    depositOnCurrentBest(*control);
    EXPECT_TRUE(std::isinf(pheromoneMatrix[0][2]));
    evaporateClamped(*control, N);
    EXPECT_EQ(pheromoneMatrix[0][2], taumax);
    EXPECT_EQ(pheromoneMatrix[2][1], taumax);
    EXPECT_DOUBLE_EQ(pheromoneMatrix[3][3], 0.8 * tau0);
}

TEST_F(MmasTrails, BranchingResetGoesBackToTau0) {
    lambda = 0.05;
    for (int k = 0; k < 50; k++)
        control->incrementIterations();
    // A converged state: each row has one strong arc, to the next node in the ring 0 -> 1 -> 2 ->
    // 3 -> 0, and the rest at the lower limit. With lambda 0.05 the usual branching threshold is
    // 0.25 + 0.05 * 1.75 = 0.3375, which one arc per node exceeds. The reset must bring back tau0
    // everywhere, the diagonal included.
    for (int i = 0; i < N; i++)
        for (int j = 0; j < N; j++)
            pheromoneMatrix[i][j] = j == (i + 1) % N ? taumax : taumin;
    checkBranching(*control, problem.get());
    for (int i = 0; i < N; i++)
        for (int j = 0; j < N; j++)
            EXPECT_EQ(pheromoneMatrix[i][j], tau0);
}

} // namespace
