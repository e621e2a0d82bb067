// The sweeping Swap and RandomSwap of the shared core.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Random.h"
#include "RandomSwap.h"
#include "SolutionTestSupport.h"
#include "Swap.h"
#include "TimeLimit.h"
#include "WorkCounters.h"

namespace {

using solution_test::buildComplete;
using solution_test::drawsTaken;
using solution_test::fixtureProblem;
using solution_test::sequenceOf;
using solution_test::TestRun;

// One run of Swap. reportedCosts and reportedRoutes run in parallel, with one entry for each
// exchange taken.
struct SweepCase {
    const char* what;
    const char* fixture;
    std::vector<int> seq;
    std::vector<double> reportedCosts; // the "best" lines, in order
    std::vector<int> reportedRoutes;
    std::vector<int> result;
};

// An exchange at position i swaps i - 1 and i. The first case goes {0, 2, 1, 3, 4, 5} after 2, {0,
// 2, 1, 3, 5, 4} after 5, {0, 2, 1, 5, 3, 4} after 4 and {0, 2, 5, 1, 3, 4} after 3. In the second
// case the cost climbs from 50 to 130 where the routes fall from 2 to 1, so reported costs need
// not decrease from line to line.
const SweepCase SWEEP_CASES[] = {
    // sweep.txt: exchanges at 2, then (3 and 4 refused) at 5, stepping back
    // to 4 and 3, which are taken too; 2 to 5 are then refused once more.
    {"steps back after every exchange, to 3 after one at 2",
     "sweep.txt",
     {0, 1, 2, 3, 4, 5},
     {30, 28, 27, 23},
     {1, 1, 1, 1},
     {0, 2, 5, 1, 3, 4}},
    // swap.txt: two route removals shorten the sweep.
    {"removed routes move the end of the sweep",
     "swap.txt",
     {0, 1, 0, 2, 0, 3},
     {140, 50, 130, 40},
     {2, 2, 1, 1},
     {0, 1, 3, 2}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SweepCase; failures then show the description instead of raw bytes.
void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.what;
}

class SolutionSwapSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SolutionSwapSweep, ExchangesAndReportsInSweepOrder) {
    const SweepCase& c = GetParam();
    TestRun run;
    // With a service time of 0 the costs consist of travel and waiting alone.
    Problem& P = fixtureProblem(c.fixture, 0);
    Random rnd(3);
    Solution s(&rnd, run.control(), &P, P.numberOfCustomers);
    buildComplete(s, c.seq);

    Swap(&rnd, run.control(), s);

    // The order of the reports matters as much as the result: a sweep that reached the same
    // sequence by other exchanges would fail on the costs or route counts below.
    EXPECT_EQ(sequenceOf(s), c.result) << c.what;
    std::vector<double> costs;
    std::vector<int> routes;
    for (const TestRun::Best& b : run.bests()) {
        costs.push_back(b.cost);
        routes.push_back(b.routes);
    }
    EXPECT_EQ(costs, c.reportedCosts) << c.what;
    EXPECT_EQ(routes, c.reportedRoutes) << c.what;
    // Swap is handed a random stream but must leave it untouched.
    EXPECT_EQ(drawsTaken(rnd, 3), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Sweeps, SolutionSwapSweep, ::testing::ValuesIn(SWEEP_CASES),
                         [](const auto& info) { return solution_test::caseName(info.param.what); });

// Starts from the result of the first sweep case, where no exchange is taken any more. The null
// random stream is passed on purpose: the sweep has no use for one.
TEST(SolutionSwap, WithNothingToGainTriesUpToTheLastPositionAndReturns) {
    TestRun run;
    Problem& P = fixtureProblem("sweep.txt", 0);
    Solution s(nullptr, run.control(), &P, P.numberOfCustomers);
    buildComplete(s, {0, 2, 5, 1, 3, 4});
    // The counter is global and keeps running across tests, so only the difference means anything.
    const long long before = work.evaluations;
    Swap(nullptr, run.control(), s);
    EXPECT_EQ(sequenceOf(s), (std::vector<int>{0, 2, 5, 1, 3, 4}));
    EXPECT_TRUE(run.bests().empty());
    // One evaluation per position 2 to 5, the last one included.
    EXPECT_EQ(work.evaluations - before, 4);
}

// RandomSwap draws one position per attempt, floor(r * length), and tries the
// exchange there when it lies behind position 1: replayed here on a twin.
TEST(SolutionRandomSwap, OneDrawPerAttemptAtTheDrawnPosition) {
    struct Case {
        const char* fixture;
        std::vector<int> seq;
    };
    const Case cases[] = {{"sweep.txt", {0, 1, 2, 3, 4, 5}}, {"swap.txt", {0, 1, 0, 2, 0, 3}}};
    const int seed = 31;
    const int attempts = 40;
    for (const Case& c : cases) {
        TestRun run({"-ls", std::to_string(attempts)});
        Problem& P = fixtureProblem(c.fixture, 0);
        // Two streams with one seed give the same numbers, so the twin sees the positions that
        // RandomSwap drew.
        Random rnd(seed), replay(seed);
        Solution s(&rnd, run.control(), &P, P.numberOfCustomers);
        Solution twin(&replay, run.control(), &P, P.numberOfCustomers);
        buildComplete(s, c.seq);
        buildComplete(twin, c.seq);

        RandomSwap(&rnd, run.control(), s);

        int taken = 0;
        for (int a = 0; a < attempts; a++) {
            // Read again at every attempt, because a taken exchange can remove a route and shorten
            // the sequence; a length kept from the start would map the same draw to another
            // position.
            const int length = twin.inserted + twin.noDepots;
            int node = static_cast<int>(replay.next() * length);
            // Keeps the position inside the sequence should the product come out as the full
            // length.
            if (node == length)
                node = length - 1;
            // Position 1 would exchange the first customer with the depot at position 0. The draw
            // is spent all the same, which is why the count expected below is the number of
            // attempts.
            if (node > 1 && twin.ComputeCostSwap(node))
                taken++;
        }
        EXPECT_EQ(drawsTaken(rnd, seed), attempts) << c.fixture;
        // Guards against an empty proof: if no exchange were taken, the comparisons below would
        // hold even for a search that does nothing.
        EXPECT_GT(taken, 0) << c.fixture;
        EXPECT_EQ(sequenceOf(s), sequenceOf(twin)) << c.fixture;
        // Exact equality is meant, since both solutions go through the same operations in the same
        // order.
        EXPECT_EQ(s.costSoFar, twin.costSoFar) << c.fixture;
        // Both solutions share this run, yet the lines expected are those of one of them: the
        // replay must add none.
        EXPECT_EQ(run.bests().size(), static_cast<std::size_t>(taken)) << c.fixture;
    }
}

using Search = void (*)(Random*, Control&, Solution&);
// Lets one test body run both searches; name tells in a failure message which one was at work.
struct SearchKind {
    const char* name;
    Search search;
};
const SearchKind SEARCHES[] = {{"Swap", Swap}, {"RandomSwap", RandomSwap}};

TEST(SolutionSwapSearches, IncompleteSolutionIsImprovedButNotReported) {
    for (const SearchKind& k : SEARCHES) {
        TestRun run({"-ls", "40"});
        Problem& P = fixtureProblem("sweep.txt", 0);
        Random rnd(31);
        Solution s(&rnd, run.control(), &P, P.numberOfCustomers);
        // Customer 5 is left out, which makes the solution incomplete. The sequence still has
        // exchanges that pay, so the cost must fall while no "best" line appears.
        buildComplete(s, {0, 1, 2, 3, 4});
        const double before = s.costSoFar;
        k.search(&rnd, run.control(), s);
        EXPECT_LT(s.costSoFar, before) << k.name;
        EXPECT_TRUE(run.bests().empty()) << k.name;
    }
}

// Nothing to exchange, no attempts or no time: no evaluation at all (node_prov
// keeps its start value), and RandomSwap draws for its attempts only.
TEST(SolutionSwapSearches, DrawAndEvaluateNothingWhenThereIsNothingToTry) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::vector<int> seq;
        // False for the row without attempts, since the sweep does not depend on their number and
        // would evaluate there; that pairing is skipped below.
        bool sweepIdle;  // Swap evaluates nothing
        // Still 25 for the sequences of one or two positions: the attempts are used up even though
        // no drawn position can be exchanged.
        int randomDraws; // numbers RandomSwap draws
    };
    const Case cases[] = {
        {"only the depot: position 0 only", {"-ls", "25"}, {0}, true, 25},
        {"one customer: positions 0 and 1 only", {"-ls", "25"}, {0, 1}, true, 25},
        {"no attempts", {"-ls", "0"}, {0, 1, 2, 3, 4, 5}, false, 0},
        // (a limit of 0, set after the command line, which refuses it)
        {"time limit already passed", {"-ls", "25", "-t", "0"}, {0, 1, 2, 3, 4, 5}, true, 0},
    };
    for (const Case& c : cases)
        for (const SearchKind& k : SEARCHES) {
            const bool random = k.search == RandomSwap;
            if (!random && !c.sweepIdle)
                continue;
            std::vector<std::string> options = c.options;
            // Picks out the row that ends in "-t", "0". Its last two options are cut off before
            // the command line is parsed, and the limit is set on the finished Control instead. A
            // new row with four options ending in "0" would be treated the same way.
            const bool expired = options.size() == 4 && options[3] == "0";
            if (expired)
                options.resize(2);
            TestRun run(options);
            if (expired)
                testing_support::setTimeLimit(run.control(), 0);
            Problem& P = fixtureProblem("sweep.txt", 0);
            Random rnd(8);
            Solution s(&rnd, run.control(), &P, P.numberOfCustomers);
            buildComplete(s, c.seq);
            k.search(&rnd, run.control(), s);
            EXPECT_EQ(drawsTaken(rnd, 8), random ? c.randomDraws : 0) << k.name << ": " << c.what;
            EXPECT_EQ(s.node_prov[0], -1) << k.name << ": " << c.what;
            EXPECT_EQ(sequenceOf(s), c.seq) << k.name << ": " << c.what;
        }
}

} // namespace
