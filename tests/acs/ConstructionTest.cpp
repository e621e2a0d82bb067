// One ant's construction: the candidates' heuristics, the depot limit, list
// mode and its fallback, the arcs handed to the trail hook, the left-out count.
#include <gtest/gtest.h>

#include <fstream>
#include <utility>

#include "ColonyFixture.h"
#include "Construction.h"
#include "TestSupport.h"
#include "colonyState.h"
#include "trails.h"

using colony_state::createNodeArrays;
using colony_state::createTrailMatrices;
using colony_state::eta;
using colony_state::find_nn;
using colony_state::IN;
using colony_state::theta;

using namespace colony_test;

namespace {

std::vector<std::pair<int, int>> arcsTaken; // every arc reported to the hook, in order

void recordArc(Control_acs&, int from, int to) {
    arcsTaken.emplace_back(from, to);
}

class AcsConstruction : public ColonyTest {
  protected:
    // The colony state for an instance: candidate lists of length len, every trail 1.
    void prepare(const std::string& text, double service, int len,
                 const std::vector<std::string>& options = {"-expl", "1"}) {
        problem = makeProblem(text, service);
        control = makeControl(options);
        const int n = problem->numberOfCustomers;
        find_nn(problem.get(), len);
        createNodeArrays(n);
        createTrailMatrices(n);
        initTrails(n, 1);
        ant = std::make_unique<Ant>(&rnd, *control, problem.get());
        construction =
            std::make_unique<Construction>(&rnd, *control, problem.get(), len, recordArc);
        arcsTaken.clear();
    }
    void TearDown() override {
        ant.reset();
        ColonyTest::TearDown();
    }
    std::vector<int> sequence() const {
        const Solution& sol = *ant->currentSolution;
        return std::vector<int>(sol.begin(), sol.begin() + sol.inserted + sol.noDepots);
    }

    Random rnd{7};
    std::unique_ptr<Problem> problem;
    std::unique_ptr<Control_acs> control;
    std::unique_ptr<Ant> ant;
    std::unique_ptr<Construction> construction;
};

std::string heuristicsInstance() {
    return testing_support::readFile(testing_support::fixturePath("acs/heuristics.txt"));
}

// Hand-computed heuristics with service 10: eta = 1 / (delta * ((E - T) - IN^3)),
// theta = 1 / (prov * (lmax - T - D) - k^3), each 1 when its product is at most 1.
TEST_F(AcsConstruction, HeuristicsOfTheCandidates) {
    prepare(heuristicsInstance(), 10, 5);
    struct Expected {
        int node;
        long long left; // IN of the node
        int window;
        double eta, theta;
    };
    struct {
        const char* name;
        std::vector<int> placed; // customers placed before the evaluation
        std::vector<Expected> expected;
    } const cases[] = {
        {"from the depot (T 0)",
         {},
         {{1, 0, 0, 1 / 20000.0, 1 / 159973.0}, // wait to 100; windows 2 and 3 still ahead
          {1, 3, 0, 1 / 17300.0, 1 / 159973.0}, // left out three times: 27 off E - T
          {2, 0, 0, 1 / 10000.0, 1.0},          // no wait: delta is the travel time
          {2, 10, 0, 1.0, 1.0},                 // product below 1
          {3, 0, 0, 1 / 3000.0, 1.0},
          {4, 0, 0, 1 / 200.0, 1 / 137973.0}}},
        {"from customer 2 (T 20)",
         {2},
         {{3, 0, 0, 1 / 1200.0, 1.0},
          {1, 0, 0, 1 / 14400.0, 1 / 153723.0},
          {4, 0, 1, 1 / 22400.0, 1 / 46973.0}}}, // reached in its second window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        construction->reset(*ant);
        for (int node : c.placed) {
            construction->evaluateCandidate(node);
            construction->placeCustomer(node);
        }
        for (const Expected& e : c.expected) {
            SCOPED_TRACE(e.node);
            IN[e.node] = e.left;
            construction->evaluateCandidate(e.node);
            EXPECT_TRUE(ant->currentSolution->feasible[e.node]);
            EXPECT_EQ(construction->windowOf(e.node), e.window);
            EXPECT_DOUBLE_EQ(eta[e.node], e.eta);
            EXPECT_DOUBLE_EQ(theta[e.node], e.theta);
            IN[e.node] = 0;
        }
    }
}

TEST_F(AcsConstruction, AnInfeasibleCandidateKeepsItsHeuristics) {
    prepare(heuristicsInstance(), 10, 5);
    construction->reset(*ant);
    construction->evaluateCandidate(1);
    construction->placeCustomer(1); // served at 100
    eta[3] = 0.25;
    theta[3] = 0.5;
    construction->evaluateCandidate(3); // arrives at 135, after its only window
    EXPECT_FALSE(ant->currentSolution->feasible[3]);
    EXPECT_EQ(construction->windowOf(3), -1);
    EXPECT_EQ(eta[3], 0.25);
    EXPECT_EQ(theta[3], 0.5);
}

// Five records, 1 unit each, travel 10 everywhere, capacity 2: a route holds two customers.
std::string twoPerRoute() {
    std::vector<Record> records(5, Record{1, 0, 10000});
    records[0].demand = 0;
    std::vector<std::vector<double>> d(5, std::vector<double>(5, 10));
    for (int i = 0; i < 5; i++)
        d[i][i] = 0;
    return instanceText(records, d, 2);
}

TEST_F(AcsConstruction, TheDepotLimitBoundsTheRoutes) {
    struct {
        int depotsUsed;
        std::vector<int> sequence;
        double cost; // every route: travel, service, and the return with the last service
    } const cases[] = {
        {-1, {0, 1, 2}, 40},
        {0, {0, 1, 2}, 40},
        {1, {0, 1, 2, 0, 3, 4}, 80},
        {3, {0, 1, 2, 0, 3, 4}, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depotsUsed);
        prepare(twoPerRoute(), 5, 5);
        construction->constructSolution(*ant, c.depotsUsed);
        EXPECT_EQ(sequence(), c.sequence);
        EXPECT_DOUBLE_EQ(ant->currentSolution->costSoFar, c.cost);
    }
}

TEST_F(AcsConstruction, ListModeFallsBackToTheFullRule) {
    // Lists of one node: 0 -> 1, 1 -> 2, 2 -> 1, 3 -> 1. Equal weights: the lowest node.
    prepare(uniformInstance(4, 10), 5, 1);
    construction->constructSolution(*ant, 0);
    EXPECT_EQ(sequence(), (std::vector<int>{0, 1, 2, 3}));
    const std::vector<std::pair<int, int>> arcs{{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    EXPECT_EQ(arcsTaken, arcs);
    // Two draws for each list step (1, 2 and the failed one at 2), two for the full step.
    Random reference(7);
    for (int k = 0; k < 8; k++)
        reference.next();
    EXPECT_EQ(rnd.next(), reference.next());
}

TEST_F(AcsConstruction, EmptyRoutesUpToTheLimitAndTheLeftOutCount) {
    // Customer 2 needs 5 units, more than the capacity of 2: no route takes it.
    const std::vector<std::vector<double>> d{{0, 10, 10}, {10, 0, 10}, {10, 10, 0}};
    prepare(instanceText({{0, 0, 1000}, {1, 0, 1000}, {5, 0, 1000}}, d, 2), 5, 3);
    construction->constructSolution(*ant, 2);
    EXPECT_EQ(sequence(), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(ant->currentSolution->noDepots, 2);
    const std::vector<std::pair<int, int>> arcs{{0, 1}, {1, 0}, {0, 0}, {0, 0}};
    EXPECT_EQ(arcsTaken, arcs);
    recordLeftOut(*ant);
    recordLeftOut(*ant);
    EXPECT_EQ(std::vector<long long>(IN, IN + 3), (std::vector<long long>{0, 0, 2}));
}

} // namespace
