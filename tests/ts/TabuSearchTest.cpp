#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PeriodicTimeTest.h"
#include "Random.h"
#include "Swap.h"
#include "TabuSearch.h"
#include "TimeLimit.h"
#include "TsFixtures.h"

namespace {

using ts_testing::fixtureProblem;
using ts_testing::makeParameters;
using ts_testing::Parameters;
using ts_testing::sequenceOf;
using ts_testing::setSequence;

// Six nodes (five customers) with open windows. Its best tour is 0 1 2 3 4 5; one
// exchange of neighbours away from it, every other exchange makes it worse.
const char* const SIX = "ts/six.txt";
const std::vector<int> BEST = {0, 1, 2, 3, 4, 5};
// The exchange at position p swaps the nodes at p - 1 and p, so the one at 4 turns 4 3 back into 3
// 4.
const std::vector<int> OFF_AT_4 = {0, 1, 2, 4, 3, 5}; // improved by the exchange at 4
const std::vector<int> OFF_AT_5 = {0, 1, 2, 3, 5, 4}; // improved by the exchange at 5

constexpr int SEED = 12345;

// Number of draws that took the stream from the seed to its present state,
// found by stepping a second stream of the same seed.
int drawsTaken(const Random& used, int seed) {
    Random probe(seed);
    for (int k = 0; k < 100000; k++) {
        // Copies are drawn from, so neither stream moves during the comparison. Two draws in a row
        // must agree, as a single equal value could be chance.
        Random a = used;
        Random b = probe;
        if (a.next() == b.next() && a.next() == b.next())
            return k;
        probe.next();
    }
    // No match within the first 100000 draws; a real count is never negative, so a comparison with
    // one fails.
    return -1;
}

// A test has to call start before it uses any member, as the pointers are empty until then. The
// Problem comes from the shared fixture cache and outlives the test.
class TsTabuSearch : public ::testing::Test {
  protected:
    void start(const std::vector<int>& sequence, std::vector<std::string> options) {
        params = makeParameters(SIX, options);
        rnd = std::make_unique<Random>(SEED);
        Problem& problem = fixtureProblem(SIX);
        solution = std::make_unique<Solution>(rnd.get(), *params.control, &problem,
                                              problem.numberOfCustomers);
        // The sequence is placed before the try begins, so the search starts from the arrangement
        // under test.
        setSequence(*solution, sequence);
        params.control->beginTry();
    }
    // Runs after a failed assertion too, so the output file does not stay behind.
    void TearDown() override { std::remove(params.outPath.c_str()); }

    // Members are destroyed in reverse order: the solution goes first, while the stream and the
    // control it was built with still exist.
    Parameters params;
    std::unique_ptr<Random> rnd;
    std::unique_ptr<Solution> solution;
};

// The state after each step.
struct StepState {
    // Where the next step will look, not where this one looked: the first step works at 2 and
    // leaves 3.
    int position;
    bool tabu;
    bool tried;
    // Falls back to 0 when a pass ends, because the list is cleared for the next one.
    long long recorded;
};

struct TraceCase {
    const char* name;
    const char* pnt;
    const char* pt;
    std::vector<StepState> steps; // all steps up to the first of the second pass
};

// From 0 1 2 4 3 5 with a tabu list length of n = 6: the exchange at 4 is applied,
// the step back to 3 is rejected, and at 4 the candidate is the arrangement
// recorded before the exchange, so it is tabu. The pass ends at 6 and the next
// one starts at 2 with an empty list.
const TraceCase TRACE_CASES[] = {
    {"nonTabuOnly",
     "2",
     "0",
     {{3, false, true, 1},
      {4, false, true, 2},
      {3, false, true, 3},
      {4, false, true, 4},
      {5, true, false, 4},
      {2, false, true, 0}}},
    {"everyExchangeTriedTabuOnesNotRecorded",
     "0",
     "1",
     {{3, false, true, 1},
      {4, false, true, 2},
      {3, false, true, 3},
      {4, false, true, 4},
      {5, true, true, 4},
      {2, false, true, 0}}},
};

class TsTabuSearchTrace : public TsTabuSearch, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(TsTabuSearchTrace, FollowsTheSweep) {
    const TraceCase& c = GetParam();
    // With p1 at 1 the second parameter is 0, so the list length is 6 whatever is drawn. A pnt of
    // 2 lies above any probability and lets all non tabu candidates through. In the second case
    // pnt is 0 and they are still tried, so a pt of 1 admits them as well as the tabu ones.
    start(OFF_AT_4, {"-pnt", c.pnt, "-pt", c.pt, "-p1", "1", "-t", "100"});
    TabuSearch search(rnd.get(), *params.control, *solution);
    for (std::size_t k = 0; k < c.steps.size(); k++) {
        SCOPED_TRACE("step " + std::to_string(k + 1));
        ASSERT_TRUE(search.step());
        EXPECT_EQ(search.position(), c.steps[k].position);
        EXPECT_EQ(search.wasTabu(), c.steps[k].tabu);
        EXPECT_EQ(search.wasTried(), c.steps[k].tried);
        EXPECT_EQ(search.tabuList().recorded(), c.steps[k].recorded);
    }
    EXPECT_EQ(sequenceOf(*solution), BEST);
    // Both draws are taken even in a step that tries nothing: six steps give 12 draws in either
    // case.
    EXPECT_EQ(drawsTaken(*rnd, SEED), 2 * static_cast<int>(c.steps.size()));
}

INSTANTIATE_TEST_SUITE_P(Ts, TsTabuSearchTrace, ::testing::ValuesIn(TRACE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TsTabuSearch, ExchangeAtFiveStepsBackToFour) {
    start(OFF_AT_5, {"-pnt", "1", "-pt", "1", "-t", "100"});
    TabuSearch search(rnd.get(), *params.control, *solution);
    std::vector<int> positions;
    for (int k = 0; k < 4; k++) {
        ASSERT_TRUE(search.step());
        positions.push_back(search.position());
    }
    // The steps at 2, 3 and 4 change nothing and move on. The fourth step, at 5, applies the
    // exchange and goes back one position so that the new neighbours are looked at again.
    EXPECT_EQ(positions, (std::vector<int>{3, 4, 5, 4}));
    EXPECT_EQ(sequenceOf(*solution), BEST);
    EXPECT_EQ(params.bestLines().size(), 1u);
}

TEST_F(TsTabuSearch, ExchangeAtTwoGoesOnAtThree) {
    // The exchange at 2 empties the route of customer 1, which joins the next one.
    start({0, 1, 0, 2, 3, 4, 5}, {"-pnt", "1", "-pt", "1", "-t", "100"});
    // Swapping positions 1 and 2 gives 0 0 1 2 3 4 5, and the empty route is dropped, leaving six
    // positions. The sweep does not step back to 1 after this exchange.
    TabuSearch search(rnd.get(), *params.control, *solution);
    ASSERT_TRUE(search.step());
    EXPECT_EQ(search.position(), 3);
    EXPECT_EQ(sequenceOf(*solution), BEST);
    const std::vector<std::string> best = params.bestLines();
    ASSERT_EQ(best.size(), 1u);
    // Only the start of the line is compared, because the time after it varies.
    EXPECT_EQ(best[0].rfind("best 113.14 depots 1 time ", 0), 0u) << best[0];
}

TEST_F(TsTabuSearch, PassWithoutExchangeEndsTheCall) {
    start(BEST, {"-pnt", "1", "-pt", "1", "-t", "100"});
    // The limit of 100 leaves plenty of time, so it is the pass without an exchange that makes the
    // call return.
    Swap(rnd.get(), *params.control, *solution);
    EXPECT_EQ(drawsTaken(*rnd, SEED), 2 * 4); // positions 2 to 5, once each
    EXPECT_EQ(sequenceOf(*solution), BEST);
    EXPECT_TRUE(params.bestLines().empty());
}

TEST_F(TsTabuSearch, ProbabilitiesZeroTryNothing) {
    start(OFF_AT_5, {"-pnt", "0", "-pt", "0", "-t", "100"});
    Swap(rnd.get(), *params.control, *solution);
    // The draws are the same as in a pass that tries every candidate, so the probabilities do not
    // shift the random stream within a pass.
    EXPECT_EQ(drawsTaken(*rnd, SEED), 2 * 4);
    EXPECT_EQ(sequenceOf(*solution), OFF_AT_5);
}

TEST_F(TsTabuSearch, TimeUsedUpDrawsNothing) {
    start(OFF_AT_5, {});
    testing_support::setTimeLimit(*params.control, 0); // the command line refuses 0
    Swap(rnd.get(), *params.control, *solution);
    EXPECT_EQ(drawsTaken(*rnd, SEED), 0);
    EXPECT_EQ(sequenceOf(*solution), OFF_AT_5);
}

// The clock is read at the first step and at every STEPS-th after it: the
// steps in between go on once the time is up (this binary runs on the real clock).
TEST_F(TsTabuSearch, TimeIsTestedAtTheFirstStepAndEverySixteenth) {
    start(OFF_AT_5, {"-t", "0.05"});
    TabuSearch search(rnd.get(), *params.control, *solution);
    int steps = 0;
    while (steps < 3 && search.step())
        steps++;
    ASSERT_EQ(steps, 3);
    while (params.control->timeLeft()) {
    }
    int late = 0;
    while (search.step())
        late++;
    EXPECT_EQ(late, PeriodicTimeTest::STEPS - steps);
    EXPECT_EQ(drawsTaken(*rnd, SEED), 2 * (steps + late));
    EXPECT_FALSE(search.step()); // a search stopped by the time stays stopped
}

TEST_F(TsTabuSearch, PeriodicTimeTestAsksAgainAfterAFalseAnswer) {
    start(BEST, {"-t", "100"});
    PeriodicTimeTest test(*params.control);
    testing_support::setTimeLimit(*params.control, 0);
    EXPECT_FALSE(test.timeLeft());
    EXPECT_FALSE(test.timeLeft());
    testing_support::setTimeLimit(*params.control, 100);
    EXPECT_TRUE(test.timeLeft());
    testing_support::setTimeLimit(*params.control, 0);
    for (int k = 1; k < PeriodicTimeTest::STEPS; k++)
        EXPECT_TRUE(test.timeLeft()) << "untested call " << k;
    EXPECT_FALSE(test.timeLeft());
}

TEST_F(TsTabuSearch, AfterAnExchangeRunsUntilTheTimeLimit) {
    start(OFF_AT_5, {"-t", "0.05"});
    Swap(rnd.get(), *params.control, *solution);
    // Once a pass has applied an exchange the call does not return early, even though the best
    // tour leaves nothing to improve.
    EXPECT_FALSE(params.control->timeLeft());
    EXPECT_EQ(sequenceOf(*solution), BEST);
}

TEST_F(TsTabuSearch, ExchangeOnAnIncompleteSolutionReportsNothing) {
    start({0, 1, 2, 4, 3}, {"-pnt", "1", "-pt", "1", "-t", "100"});
    // Four customers are placed and the start depot counts too, so inserted is 5 where a complete
    // solution has 6.
    ASSERT_LT(solution->inserted, 6);
    TabuSearch search(rnd.get(), *params.control, *solution);
    // Stops at the first applied exchange; the bound of 10 keeps a search that never changes
    // anything from looping on.
    for (int k = 0; k < 10 && !search.changed(); k++)
        ASSERT_TRUE(search.step());
    EXPECT_TRUE(search.changed());
    EXPECT_TRUE(params.bestLines().empty());
}

TEST_F(TsTabuSearch, SequenceShorterThanThreeIsLeftAlone) {
    start({0, 1}, {"-pnt", "1", "-pt", "1", "-t", "100"});
    Swap(rnd.get(), *params.control, *solution);
    // The sweep starts at position 2, which a sequence of two positions does not have.
    EXPECT_EQ(drawsTaken(*rnd, SEED), 0);
    EXPECT_EQ(sequenceOf(*solution), (std::vector<int>{0, 1}));
}

// The expected lengths agree with n * (p1 + p2 * r1), cut to a whole number and held between 0 and
// 500. For example 7 * (0.5 + 0.5 * 0.5) = 5.25 gives 5, and 10 * 50.5 = 505 gives 500.
struct LengthCase {
    const char* name;
    int n;
    double p1, p2, r1;
    int expected;
};

// Converting NaN or 1e300 to int is undefined in C++, so these cases need the limits applied
// before the conversion.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double HUGE_P = 1e300;

const LengthCase LENGTH_CASES[] = {
    {"defaultsLow", 100, 0.8, 1.0 - 0.8, 1e-9, 80},
    {"defaultsHigh", 100, 0.8, 1.0 - 0.8, 0.999999, 99},
    {"truncatedTowardZero", 7, 0.5, 0.5, 0.5, 5},
    {"fixedShareOnly", 6, 1.0, 0.0, 0.7, 6},
    {"negativeGivesZero", 10, -1.0, 0.5, 0.5, 0},
    {"nanGivesZero", 10, NaN, 0.2, 0.5, 0},
    {"clampedToCapacity", 10, HUGE_P, 0.0, 0.5, 500},
    {"justAboveCapacity", 10, 50.5, 0.0, 0.5, 500},
};

class TsTabuLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(TsTabuLength, IsClampedAndTruncated) {
    const LengthCase& c = GetParam();
    EXPECT_EQ(TabuSearch::tabuLength(c.n, c.p1, c.p2, c.r1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ts, TsTabuLength, ::testing::ValuesIn(LENGTH_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
