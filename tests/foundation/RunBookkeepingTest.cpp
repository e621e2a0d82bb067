#include <chrono>
#include <climits>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "ControlProbe.h"
#include "TestSupport.h"
#include "TimeLimit.h"
#include "Timer.h"

namespace {

using foundation_test::CommandLine;
using foundation_test::ControlProbe;
using testing_support::fixturePath;
using testing_support::lines;
using testing_support::maskTimes;
using testing_support::readFile;
using testing_support::tempPath;

const std::size_t BLOCK_LINES = 14; // the "Parameter-settings:" block

// A control with the given options writing to a temporary file, and the lines
// written after its parameter block.
class FoundationRunBookkeeping : public testing::Test {
  protected:
    const std::string output = tempPath("bookkeeping-out");
    // Declared before control, so that it is destroyed after the control built from it.
    std::unique_ptr<CommandLine> line;
    std::unique_ptr<ControlProbe> control;

    void start(std::vector<std::string> options) {
        // The old control goes first, before its command line is replaced and before a new control
        // opens the same output file. This lets a test call start() repeatedly.
        control.reset();
        std::vector<std::string> words = {
            "prog", "-i", fixturePath("foundation/expansion.txt"), "-o", output, "-s", "1"};
        words.insert(words.end(), options.begin(), options.end());
        line = std::make_unique<CommandLine>(words);
        control = std::make_unique<ControlProbe>(*line);
    }
    void TearDown() override {
        // The control must let go of the output file before the file is removed.
        control.reset();
        std::remove(output.c_str());
    }

    // What the run wrote after the block, unmasked.
    std::vector<std::string> written() const {
        std::vector<std::string> all = lines(readFile(output));
        // With fewer lines than the block has, min() makes the result empty instead of moving the
        // iterator past the end.
        return std::vector<std::string>(all.begin() + std::min(BLOCK_LINES, all.size()), all.end());
    }
    std::vector<std::string> writtenMasked() const {
        std::vector<std::string> masked;
        for (const std::string& text : written())
            masked.push_back(maskTimes(text));
        return masked;
    }
};

// Spins until the CPU clock of the try has reached seconds.
void burnCpu(Control& control, double seconds) {
    volatile double sink = 0;
    while (control.getTime() < seconds)
        for (int k = 0; k < 10000; k++)
            sink = sink + k;
}

// The depots given to the control are one less than the number written: a report of 3 appears as
// "depots 4".
struct Report {
    double cost;
    int depots;
    const char* line; // the line written (masked), or nullptr for none
};

// Going from 3 to 2 depots wins although the cost rises from 500 to 900, while cost 100 with 4
// depots loses. The total weighs each written depot with 1000000, so 3 depots and 899.5 give
// 3000899.5.
TEST_F(FoundationRunBookkeeping, BestIsFewerDepotsThenStrictlyLowerCost) {
    const Report reports[] = {
        {500, 3, "best 500 depots 4 time <t>"}, // general format until the first best
        {500, 3, nullptr},                      // equal: not a new best
        {900, 2, "best 900.000000 depots 3 time <t>"},
        {100, 4, nullptr},
        {899.5, 2, "best 899.500000 depots 3 time <t>"},
        {899.5, 2, nullptr},
    };
    start({});
    control->beginTry();
    std::vector<std::string> expected = {"begin try 1"};
    for (const Report& report : reports) {
        control->setCurrentCost(report.cost, report.depots);
        if (report.line != nullptr)
            expected.push_back(report.line);
        // The current values follow each report made in time, including those that are no new
        // best.
        EXPECT_EQ(control->current(), report.cost);
        EXPECT_EQ(control->currentDepots(), report.depots);
    }
    control->endTry();
    expected.insert(expected.end(), {"end try 1", "Final solution: 899.500000 Depots: 3 time: <t>",
                                     "Tot: 3000899.500000", "Depots: 3"});
    EXPECT_EQ(writtenMasked(), expected);

    // Every time is written in fixed notation, the first best's included.
    const std::regex fixedTime(R"(.* time:? \d+\.\d{6})");
    for (const std::string& text : written()) {
        if (text.rfind("best ", 0) == 0 || text.rfind("Final", 0) == 0) {
            EXPECT_TRUE(std::regex_match(text, fixedTime)) << text;
        }
    }
    // The getter returns the figure as reported, 2, not the 3 that is written.
    EXPECT_EQ(control->bestDepots(), 2);
    EXPECT_EQ(control->best(), 899.5);
}

// The late report is better in both depots and cost, so nothing but the time limit can be the
// reason for dropping it. The first report has to follow beginTry() at once to fall within the
// 0.02 seconds.
TEST_F(FoundationRunBookkeeping, ReportsAtOrAfterTheLimitAreDropped) {
    start({"-t", "0.02"});
    control->beginTry();
    control->setCurrentCost(100, 2);
    const double bestTime = control->bestAt();
    burnCpu(*control, 0.02);
    EXPECT_FALSE(control->timeLeft());
    control->setCurrentCost(50, 1);
    EXPECT_EQ(control->current(), 100);
    EXPECT_EQ(control->currentDepots(), 2);
    EXPECT_EQ(control->bestAt(), bestTime);
    control->endTry();
    EXPECT_EQ(writtenMasked(),
              (std::vector<std::string>{"begin try 1", "best 100 depots 3 time <t>", "end try 1",
                                        "Final solution: 100.000000 Depots: 3 time: <t>",
                                        "Tot: 3000100.000000", "Depots: 3"}));
}

// A try whose limit is already up records no report and summarises no
// solution: no sentinel figures, one line saying so. (The command line refuses
// such a limit; it is set afterwards here.)
TEST_F(FoundationRunBookkeeping, ZeroOrNegativeLimitDropsEveryReport) {
    for (const double limit : {0.0, -1.0}) {
        start({});
        testing_support::setTimeLimit(*control, limit);
        control->beginTry();
        EXPECT_FALSE(control->timeLeft());
        control->setCurrentCost(100, 2);
        EXPECT_EQ(control->current(), 0);
        EXPECT_FALSE(control->hasSolution());
        control->endTry();
        EXPECT_EQ(written(),
                  (std::vector<std::string>{"begin try 1", "end try 1", "No solution found"}))
            << "limit " << limit;
        EXPECT_EQ(control->finish(), 2);
    }
}

TEST_F(FoundationRunBookkeeping, NoTriesSummarisesNoSolution) {
    start({"-n", "0"});
    EXPECT_FALSE(control->triesLeft());
    control->endTry();
    EXPECT_EQ(written(), (std::vector<std::string>{"end try 0", "No solution found"}));
}

TEST_F(FoundationRunBookkeeping, SecondTryStartsItsBestAfreshAndIsSummarised) {
    start({"-n", "2"});
    ASSERT_TRUE(control->triesLeft());
    control->beginTry();
    control->incrementIterations();
    control->setCurrentCost(500, 3);
    ASSERT_TRUE(control->triesLeft());
    // Beginning the second try directly writes no "end try 1"; endTry() is called once, after the
    // last try, and summarises that try alone. The fixed number format set by the first best
    // carries over, hence 700.000000.
    control->beginTry();
    EXPECT_FALSE(control->triesLeft());
    control->incrementIterations();
    control->setCurrentCost(700, 5); // worse than the first try's best, yet the try's first
    control->endTry();
    EXPECT_EQ(control->getIterations(), 2); // counted across tries
    EXPECT_EQ(writtenMasked(),
              (std::vector<std::string>{"begin try 1", "best 500 depots 4 time <t>", "begin try 2",
                                        "best 700.000000 depots 6 time <t>", "end try 2",
                                        "Final solution: 700.000000 Depots: 6 time: <t>",
                                        "Tot: 6000700.000000", "Depots: 6"}));
}

TEST_F(FoundationRunBookkeeping, IterationCounterCountsPastTheIntRange) {
    // Long colony runs over tiny instances can pass 2^31 iterations.
    start({});
    control->setIterations(INT_MAX);
    control->incrementIterations();
    // The cast comes before the addition, as INT_MAX + 1 in int would overflow.
    EXPECT_EQ(control->getIterations(), static_cast<long long>(INT_MAX) + 1);
}

// The summary is of the last try: one without a report has no solution, whatever
// the earlier try found.
TEST_F(FoundationRunBookkeeping, TryWithoutReportHasNoSolutionToSummarise) {
    start({"-n", "2"});
    control->beginTry();
    burnCpu(*control, 0.001);
    control->setCurrentCost(500, 3);
    EXPECT_TRUE(control->hasSolution());
    control->beginTry();
    EXPECT_FALSE(control->hasSolution());
    control->endTry();
    const std::vector<std::string> text = written();
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[3], "end try 2");
    EXPECT_EQ(text[4], "No solution found");
}

// If the CPU clock stood still, the loop would never end. After the reset the reading must drop
// below the 0.02 seconds already reached, without going negative.
TEST(FoundationTimer, CpuClockAdvancesWithWorkAndResets) {
    Timer timer;
    volatile double sink = 0;
    while (timer.elapsedTime(Timer::VIRTUAL) < 0.02)
        for (int k = 0; k < 10000; k++)
            sink = sink + k;
    timer.resetTime();
    EXPECT_LT(timer.elapsedTime(Timer::VIRTUAL), 0.02);
    EXPECT_GE(timer.elapsedTime(Timer::VIRTUAL), 0);
}

// A sleeping thread uses wall time but hardly any CPU time. The limit of 0.025 seconds lies below
// the 30 ms slept, leaving some room for clock granularity.
TEST(FoundationTimer, WallClockAdvancesWhileCpuClockRests) {
    Timer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(timer.elapsedTime(Timer::REAL), 0.025);
    EXPECT_LT(timer.elapsedTime(Timer::VIRTUAL), 0.025);
}

} // namespace
