// Candidate lists, the branching factor of the trail and the iteration best.
#include <gtest/gtest.h>

#include "ColonyFixture.h"
#include "colonyState.h"

using colony_state::ants;
using colony_state::bestglobalSolution;
using colony_state::colony;
using colony_state::createColony;
using colony_state::createTrailMatrices;
using colony_state::find_iteration_best;
using colony_state::find_iteration_best_vei;
using colony_state::find_nn;
using colony_state::lambda;
using colony_state::nn;
using colony_state::node_branching;
using colony_state::pheromoneMatrix;
using colony_state::releaseColonyState;

using namespace colony_test;

namespace {

constexpr double FAR = 100000; // at this distance or farther a node is never listed

// Six records: row 0 has ties and a far node, row 1 a node just below the limit,
// row 5 only far nodes.
std::unique_ptr<Problem> listProblem() {
    // The distances pass through a text stream with six significant digits. FAR - 0.5 is 99999.5
    // and just fits; a value closer to the limit, such as 99999.95, would be rounded up to FAR and
    // the node would drop out of row 1.
    const std::vector<std::vector<double>> d{
        {0, 5, 3, 3, 3, FAR},          //
        {1, 0, 7, 2, 7, FAR - 0.5},    //
        {1, 1, 0, 1, 1, 1},            //
        {1, 1, 1, 0, 1, 1},            //
        {1, 1, 1, 1, 0, 1},            //
        {1, FAR, 2 * FAR, FAR, 1e6, 0} //
    };
    std::vector<Record> records(6, Record{1, 0, 1000});
    records[0].demand = 0;
    return makeProblem(instanceText(records, d, 10), 0);
}

class AcsCandidateLists : public ColonyTest {};

// Row 0 shows the order: nodes 2, 3 and 4 tie at distance 3 and come by number, then node 1 at 5,
// while node 5 at FAR is left out and its slot holds 0. In row 1 the depot is nearest, at 1, yet
// the list starts with node 3. Slots without a candidate hold 0, so row 5 is all zeros.
TEST_F(AcsCandidateLists, NearestFirstLowerNodeOnTiesNeverTheNodeOrTheDepot) {
    auto problem = listProblem();
    struct {
        int len;
        std::vector<std::vector<int>> rows;
    } const cases[] = {
        {5,
         {{2, 3, 4, 1, 0},
          {3, 2, 4, 5, 0},
          {1, 3, 4, 5, 0},
          {1, 2, 4, 5, 0},
          {1, 2, 3, 5, 0},
          {0, 0, 0, 0, 0}}},
        {2, {{2, 3}, {3, 2}, {1, 3}, {1, 2}, {1, 2}, {0, 0}}},
        {1, {{2}, {3}, {1}, {1}, {1}, {0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.len);
        // The lists are rebuilt for each length without a release in between, and nn is read
        // afresh after each call.
        find_nn(problem.get(), c.len);
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(std::vector<int>(nn[i], nn[i] + c.len), c.rows[i]) << "row " << i;
    }
}

class AcsBranching : public ColonyTest {};

// The result is the mean count per row. For the row {1, 3, 5} with lambda 0.5 the cut-off is 1 +
// 0.5 * (5 - 1) = 3, so 3 and 5 count. With the depot's diagonal at 10 and lambda 0.05 it is 1 +
// 0.05 * 9 = 1.45, so row 0 counts nothing and the mean is (0 + 2 + 2) / 3.
TEST_F(AcsBranching, CountsTheEntriesWithinLambdaOfEachRowsTop) {
    auto problem = makeProblem(uniformInstance(3, 1), 0);
    createTrailMatrices(3);
    struct {
        const char* name;
        double lambda;
        double rows[3][3];
        double expected;
    } const cases[] = {
        {"every entry equal", 0.05, {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, 2.0},
        {"one outstanding entry per row", 0.05, {{1, 9, 1}, {1, 1, 9}, {9, 1, 1}}, 1.0},
        // Row 0 starts its range at the diagonal, which it does not count.
        {"the depot's diagonal widens its range",
         0.05,
         {{10, 1, 1}, {2, 2, 2}, {2, 2, 2}},
         4.0 / 3},
        {"the diagonal of other rows is ignored", 0.05, {{1, 1, 1}, {1, 50, 1}, {1, 1, 1}}, 2.0},
        {"an entry at the cut-off counts", 0.5, {{1, 3, 5}, {1, 1, 1}, {1, 1, 1}}, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lambda = c.lambda;
        // Every entry is rewritten, the diagonal included, so no trail of the previous case
        // remains.
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                pheromoneMatrix[i][j] = c.rows[i][j];
        EXPECT_DOUBLE_EQ(node_branching(problem.get()), c.expected);
    }
}

class AcsIterationBest : public ColonyTest {
  protected:
    // A colony whose ants hold the given (inserted, cost) pairs; global best cost 100.
    void setColony(const std::vector<std::pair<int, double>>& results) {
        // Replacing problem and control destroys the previous ones, so the colony built from them
        // must have been released before this is called again.
        problem = makeProblem(uniformInstance(4, 1), 0);
        control = makeControl();
        bestglobalSolution = new Solution(&rnd, *control, problem.get(), 4);
        // A global best of 100 puts the bound of ten times the best at 1000, which the cases below
        // rely on.
        bestglobalSolution->costSoFar = 100;
        ants = static_cast<int>(results.size());
        createColony(ants, &rnd, *control, problem.get());
        for (int k = 0; k < ants; k++) {
            colony[k]->currentSolution->inserted = results[k].first;
            colony[k]->currentSolution->costSoFar = results[k].second;
        }
    }
    Random rnd{1};
    std::unique_ptr<Problem> problem;
    std::unique_ptr<Control_acs> control;
};

// The two searches differ in what they rank. The first puts the number of inserted nodes before
// cost; the second looks at cost alone, so in the first case it picks ant 2 at 40 although ant 1
// has more nodes. A cost must be strictly below 1000 to be picked by the second: with 1000 and
// 2000 none is, and the index stays 0, as it does with no ants.
TEST_F(AcsIterationBest, MostNodesThenCheapestThenFirst) {
    struct {
        const char* name;
        std::vector<std::pair<int, double>> results;
        int vei;  // find_iteration_best_vei
        int cost; // find_iteration_best
    } const cases[] = {
        {"more nodes win at a higher cost", {{3, 50}, {4, 900}, {3, 40}}, 1, 2},
        {"as many nodes: the cheaper", {{4, 70}, {4, 60}, {2, 10}}, 1, 2},
        {"equal: the first", {{4, 60}, {4, 60}, {4, 60}}, 0, 0},
        {"a cost above ten times the best still counts with more nodes", {{2, 5000}, {1, 1}}, 0, 1},
        {"no cost below ten times the best", {{4, 1000}, {4, 2000}}, 0, 0},
        {"no ants", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setColony(c.results);
        EXPECT_EQ(find_iteration_best_vei(), c.vei);
        EXPECT_EQ(find_iteration_best(), c.cost);
        // Clears this case's colony before setColony builds the next. After the last case TearDown
        // releases once more, so releasing an already released state has to work.
        releaseColonyState();
    }
}

} // namespace
