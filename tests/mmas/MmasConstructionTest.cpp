// The construction as mmas uses it: no trail update while an ant builds, and one
// draw per rule call, two in a step whose list rule chooses nothing.
#include <gtest/gtest.h>

#include "ColonyFixture.h"
#include "Construction.h"
#include "colonyState.h"
#include "trails.h"

using colony_state::createNodeArrays;
using colony_state::createTrailMatrices;
using colony_state::find_nn;
using colony_state::pheromoneMatrix;

using namespace colony_test;

namespace {

class MmasConstruction : public ColonyTest {};

TEST_F(MmasConstruction, LeavesTheTrailsAndDrawsOncePerRuleCall) {
    // Lists of one node: 0 -> 1, 1 -> 2, 2 -> 1, 3 -> 1; the step at node 2 falls back.
    auto problem = makeProblem(uniformInstance(4, 10), 5);
    auto control = makeControl();
    find_nn(problem.get(), 1);
    createNodeArrays(4);
    createTrailMatrices(4);
    initTrails(4, 1);
    Random rnd(7);
    Ant ant(&rnd, *control, problem.get());
    Construction construction(&rnd, *control, problem.get(), 1, nullptr);
    construction.constructSolution(ant, 0);

    const Solution& sol = *ant.currentSolution;
    EXPECT_EQ(std::vector<int>(sol.begin(), sol.begin() + 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_DOUBLE_EQ(sol.costSoFar, 10 + 15 + 15 + 15);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            EXPECT_EQ(pheromoneMatrix[i][j], 1);
    // One draw for each list step (at 0, at 1, the failed one at 2), one for the full step.
    Random reference(7);
    for (int k = 0; k < 4; k++)
        reference.next();
    EXPECT_EQ(rnd.next(), reference.next());
}

} // namespace
