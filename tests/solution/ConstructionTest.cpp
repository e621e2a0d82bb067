// nearestNeighbor and randomizedNearestNeighbor.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Random.h"
#include "SolutionTestSupport.h"
#include "TestSupport.h"
#include "nearestNeighbor.h"

namespace {

using solution_test::evaluate;
using solution_test::fileProblem;
using solution_test::fixtureProblem;
using solution_test::sequenceOf;
using solution_test::TestRun;

// A complete solution that keeps every rule and whose cost is the sum of its
// route times, recomputed from scratch.
void expectSoundAndComplete(const Problem& P, const Solution& s, const std::string& what) {
    ASSERT_EQ(s.inserted, P.numberOfCustomers) << what;
    const std::vector<int> seq = sequenceOf(s);
    const solution_test::Evaluation e = evaluate(P, seq);
    EXPECT_TRUE(e.violations.empty()) << what << ": " << e.violations.at(0);
    EXPECT_NEAR(s.costSoFar, e.cost, 1e-6) << what;
    EXPECT_EQ(s.noDepots + 1, e.routes) << what;
    std::vector<int> nodes(seq);
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::remove(nodes.begin(), nodes.end(), 0), nodes.end());
    for (int k = 1; k < P.numberOfCustomers; k++)
        ASSERT_EQ(nodes[k - 1], k) << what << ": every node once";
}

struct GreedyCase {
    const char* what;
    const char* fixture;
    std::vector<std::string> options;
    std::vector<int> result;
};

const GreedyCase GREEDY_CASES[] = {
    // Scores are the window end minus the travel: nodes 1 and 2 tie at every
    // step; node 4 scores exactly 10000000 and node 3 more.
    {"ties go to the lower node; scores from 10000000 on close the route, and a route start "
     "without a lower score takes the lowest score",
     "ties.txt",
     {"-c1", "0", "-c2", "0", "-c3", "1"},
     {0, 1, 2, 0, 4, 0, 3}},
    {"travel alone: always the nearest",
     "line.txt",
     {"-c1", "1", "-c2", "0", "-c3", "0"},
     {0, 1, 3, 2, 4}},
    {"the default weights favour the urgent node 4", "line.txt", {}, {0, 4, 2, 3, 1}},
    // Every route start scores no waiting (node 1 would wait 40); then node 2
    // misses its window 0 and waits 130 for window 1, node 3 waits 80.
    {"waiting alone, scored with the window that is reachable",
     "window1.txt",
     {"-c1", "0", "-c2", "1", "-c3", "0"},
     {0, 1, 3, 2}},
    // After node 1, node 2's urgency is 300 - 20 (window 1), node 3's 250 - 20.
    {"urgency from the window that is reachable",
     "window1.txt",
     {"-c1", "100", "-c2", "0", "-c3", "1"},
     {0, 1, 3, 2}},
    // Travel from the node left: d(2,4) 16 beats d(2,3) 25 and d(2,1) 45.
    {"travel read in the direction of the route",
     "asymmetric.txt",
     {"-c1", "1", "-c2", "0", "-c3", "0"},
     {0, 2, 4, 1, 3}},
};

void PrintTo(const GreedyCase& c, std::ostream* os) {
    *os << c.what;
}

class SolutionGreedy : public ::testing::TestWithParam<GreedyCase> {};

TEST_P(SolutionGreedy, BuildsTheExpectedRoutes) {
    const GreedyCase& c = GetParam();
    TestRun run(c.options);
    Problem& P = fixtureProblem(c.fixture, 0);
    Solution s(nullptr, run.control(), &P, P.numberOfCustomers);
    nearestNeighbor(s);
    EXPECT_EQ(sequenceOf(s), c.result) << c.what;
    expectSoundAndComplete(P, s, c.what);
}

INSTANTIATE_TEST_SUITE_P(Scores, SolutionGreedy, ::testing::ValuesIn(GREEDY_CASES),
                         [](const auto& info) { return solution_test::caseName(info.param.what); });

TEST(SolutionGreedyWindow, AppendsWithTheWindowIndexItWasScoredWith) {
    TestRun run({"-c1", "0", "-c2", "1", "-c3", "0"});
    Problem& P = fixtureProblem("window1.txt", 0);
    Solution s(nullptr, run.control(), &P, P.numberOfCustomers);
    nearestNeighbor(s);
    ASSERT_EQ(s[3], 2);
    EXPECT_EQ(s.twUsed[3], 1);
    EXPECT_EQ(s.startService[3], 200);
}

struct Benchmark {
    std::string path;
    double service;
};
const Benchmark BENCHMARKS[] = {{testing_support::examplePath("R101.txt"), 10},
                                {testing_support::examplePath("C101.txt"), 90},
                                {testing_support::examplePath("RC101.txt"), 10},
                                {testing_support::examplePath("multi-visit.txt"), 10},
                                {testing_support::fixturePath("solution/asymmetric.txt"), 10}};

// One solution object rebuilt again and again: each cost is that of the new
// solution alone.
TEST(SolutionConstruction, CostIsTheSumOfTheRouteTimesWhateverTheObjectHeld) {
    for (const Benchmark& b : BENCHMARKS) {
        TestRun run;
        Problem& P = fileProblem(b.path, b.service);
        Random rnd(2024);
        Solution s(&rnd, run.control(), &P, P.numberOfCustomers);
        nearestNeighbor(s);
        expectSoundAndComplete(P, s, b.path + " deterministic");
        int complete = 0;
        for (int round = 0; round < 5; round++) {
            randomizedNearestNeighbor(&rnd, s);
            if (s.inserted < P.numberOfCustomers)
                continue;
            complete++;
            expectSoundAndComplete(P, s, b.path + " randomized");
        }
        EXPECT_GT(complete, 0) << b.path;
        nearestNeighbor(s);
        expectSoundAndComplete(P, s, b.path + " deterministic again");
    }
}

TEST(SolutionConstruction, SameStreamStateGivesTheSameRandomizedSolution) {
    TestRun run;
    Problem& P = fileProblem(testing_support::examplePath("RC101.txt"), 10);
    Random first(99), second(99);
    Solution a(&first, run.control(), &P, P.numberOfCustomers);
    Solution b(&second, run.control(), &P, P.numberOfCustomers);
    nearestNeighbor(b); // b held another solution before
    randomizedNearestNeighbor(&first, a);
    randomizedNearestNeighbor(&second, b);
    EXPECT_EQ(sequenceOf(a), sequenceOf(b));
    EXPECT_EQ(a.costSoFar, b.costSoFar);
}

TEST(SolutionConstruction, DeterministicDrawsNothing) {
    TestRun run;
    Problem& P = fileProblem(testing_support::examplePath("R101.txt"), 10);
    Random rnd(5);
    Solution s(&rnd, run.control(), &P, P.numberOfCustomers);
    nearestNeighbor(s);
    EXPECT_EQ(solution_test::drawsTaken(rnd, 5), 0);
}

// Replays the opener draws of a randomized construction whose openers are all
// feasible: draw until the node is not served yet, as many draws as that takes.
TEST(SolutionConstruction, RandomizedOpenersDrawUntilAnUnservedNode) {
    for (int seed : {1, 12345, 777777}) {
        TestRun run;
        Problem& P = fileProblem(testing_support::examplePath("R101.txt"), 10);
        Random rnd(seed);
        Solution s(&rnd, run.control(), &P, P.numberOfCustomers);
        randomizedNearestNeighbor(&rnd, s);
        ASSERT_EQ(s.inserted, P.numberOfCustomers);

        Random replay(seed);
        const int n = P.numberOfCustomers;
        std::vector<bool> served(n, false);
        served[0] = true;
        const std::vector<int> seq = sequenceOf(s);
        for (std::size_t p = 1; p < seq.size(); p++) {
            if (seq[p - 1] == 0) {
                int k = 0;
                while (served[k])
                    k = static_cast<int>(replay.next() * n);
                ASSERT_EQ(seq[p], k) << "seed " << seed << ", opener at " << p;
            }
            served[seq[p]] = true;
        }
        EXPECT_EQ(solution_test::drawsTaken(rnd, seed), solution_test::drawsTaken(replay, seed))
            << "seed " << seed;
    }
}

// unplaceable.txt: node 1 demands more than any vehicle holds.
TEST(SolutionConstructionDeathTest, DeterministicStopsWhenNoNodeCanOpenARoute) {
    TestRun run;
    Problem& P = fixtureProblem("unplaceable.txt", 0);
    Solution s(nullptr, run.control(), &P, P.numberOfCustomers);
    EXPECT_EXIT(nearestNeighbor(s), ::testing::ExitedWithCode(2), "node 1 .*cannot be placed");
}

// The first seed from 1 on whose first draw names the given node.
int seedDrawingFirst(int node, int n) {
    for (int seed = 1;; seed++) {
        Random r(seed);
        if (static_cast<int>(r.next() * n) == node)
            return seed;
    }
}

TEST(SolutionConstruction, RandomizedRedrawsAnInfeasibleOpenerAndEndsUnfinished) {
    TestRun run;
    Problem& P = fixtureProblem("unplaceable.txt", 0);
    const int seed = seedDrawingFirst(1, P.numberOfCustomers);
    Random rnd(seed);
    Solution s(&rnd, run.control(), &P, P.numberOfCustomers);
    randomizedNearestNeighbor(&rnd, s);

    EXPECT_EQ(s.inserted, 3);
    const std::vector<int> seq = sequenceOf(s);
    EXPECT_EQ(std::count(seq.begin(), seq.end(), 1), 0);
    // The opener is the first draw after the refused one that names a free node.
    Random replay(seed);
    replay.next();
    int k = 0;
    while (k == 0 || k == 1)
        k = static_cast<int>(replay.next() * P.numberOfCustomers);
    EXPECT_EQ(seq.at(1), k);
    ASSERT_EQ(seq.back(), 0); // the route closed before the start nobody could take
    EXPECT_TRUE(evaluate(P, std::vector<int>(seq.begin(), seq.end() - 1)).violations.empty());
}

// Seed 0 makes every draw 0: each opener is then the lowest unserved node
// that may open a route, and the construction ends.
TEST(SolutionConstruction, AllZeroStreamOpensWithTheLowestFeasibleNode) {
    {
        TestRun run;
        Problem& P = fixtureProblem("unplaceable.txt", 0);
        Random zero(0);
        Solution s(&zero, run.control(), &P, P.numberOfCustomers);
        randomizedNearestNeighbor(&zero, s);
        EXPECT_EQ(s.inserted, 3);
        EXPECT_EQ(s[1], 2); // node 1 cannot open
    }
    TestRun run;
    Problem& P = fileProblem(testing_support::examplePath("C101.txt"), 90);
    Random zero(0);
    Solution s(&zero, run.control(), &P, P.numberOfCustomers);
    randomizedNearestNeighbor(&zero, s);
    expectSoundAndComplete(P, s, "seed 0");
    const std::vector<int> seq = sequenceOf(s);
    std::vector<bool> served(P.numberOfCustomers, false);
    for (std::size_t p = 1; p < seq.size(); p++) {
        if (seq[p - 1] == 0) {
            const int lowest = static_cast<int>(std::find(served.begin() + 1, served.end(), false) -
                                                served.begin());
            EXPECT_EQ(seq[p], lowest) << "opener at " << p;
        }
        served[seq[p]] = true;
    }
}

} // namespace
