// "-v 1": one statistics line per try on standard error, with the work counts of
// that try; standard output exactly that of the same run without the option
// (under the test clock, since the statistics take no sample of the run's clock).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "TestSupport.h"

using namespace testing_support;

namespace {

struct CounterCase {
    const char* program;
    std::vector<std::string> options;
    int tries;        // statistics lines expected
    bool iterations;  // the program advances the iteration counter
    bool steps;       // it makes tabu steps
    bool evaluations; // it evaluates swaps
};

void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.program;
}

class WorkCounters : public ::testing::TestWithParam<CounterCase> {};

TEST_P(WorkCounters, OneLinePerTryAndTheSameStandardOutput) {
    const CounterCase& c = GetParam();
    std::vector<std::string> args = {"-i", examplePath("RC101.txt"), "-ST", "10", "-s", "4", "-t",
                                     "3"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::vector<std::string> verbose = args;
    verbose.insert(verbose.end(), {"-v", "1"});
    setenv("TEST_CPU_CLOCK_STEP", "0.001", 1);
    const RunResult plain = runProgram(c.program, args);
    const RunResult counted = runProgram(c.program, verbose);
    unsetenv("TEST_CPU_CLOCK_STEP");
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(counted.status, 0) << counted.err;
    EXPECT_EQ(counted.out, plain.out);
    EXPECT_EQ(plain.err, "");

    const std::regex line(R"(stats: try (\d+) iterations (\d+) constructions (\d+) steps (\d+) )"
                          R"(evaluations (\d+) cpu ([0-9.e+-]+))");
    const std::vector<std::string> got = lines(counted.err);
    ASSERT_EQ(static_cast<int>(got.size()), c.tries) << counted.err;
    for (int k = 0; k < c.tries; k++) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(got[k], m, line)) << got[k];
        EXPECT_EQ(std::stoi(m[1]), k + 1);
        EXPECT_EQ(std::stoll(m[2]) > 0, c.iterations) << got[k];
        EXPECT_GT(std::stoll(m[3]), 0) << got[k];
        EXPECT_EQ(std::stoll(m[4]) > 0, c.steps) << got[k];
        EXPECT_EQ(std::stoll(m[5]) > 0, c.evaluations) << got[k];
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, WorkCounters,
                         ::testing::Values(CounterCase{"nearest", {}, 1, false, false, false},
                                           CounterCase{"ts", {}, 1, false, true, true},
                                           CounterCase{"acs", {"-n", "2"}, 2, true, false, true},
                                           CounterCase{"mmas", {"-n", "2"}, 2, true, false, true}),
                         [](const auto& info) { return std::string(info.param.program); });

// nearest builds exactly one solution; without -v nothing is written.
TEST(WorkCountersNearest, OneConstructionAndNothingWithoutTheOption) {
    const RunResult run =
        runProgram("nearest", {"-i", examplePath("R101.txt"), "-ST", "10", "-v", "1"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(
        run.err.rfind("stats: try 1 iterations 0 constructions 1 steps 0 evaluations 0 cpu ", 0),
        0u)
        << run.err;
    EXPECT_EQ(runProgram("nearest", {"-i", examplePath("R101.txt"), "-ST", "10"}).err, "");
}

} // namespace

namespace {

// The virtual clock: the k-th sample of the process reads k * step. nearest
// samples at its timer's creation, at the start of its try, at its report and
// for its "time:" line, so the report comes one step and the last line two
// steps into the try. A step that is not a positive number is refused with a
// warning, and the real clock runs.
TEST(TestClock, SamplesReadTheirNumberTimesTheStep) {
    setenv("TEST_CPU_CLOCK_STEP", "0.5", 1);
    const RunResult run = runProgram("nearest", {"-i", examplePath("R101.txt"), "-ST", "10"});
    setenv("TEST_CPU_CLOCK_STEP", "abc", 1);
    const RunResult refused = runProgram("nearest", {"-i", examplePath("R101.txt"), "-ST", "10"});
    unsetenv("TEST_CPU_CLOCK_STEP");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(" time 0.500000\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\ntime:1.000000\n"), std::string::npos) << run.out;
    EXPECT_EQ(refused.status, 0);
    EXPECT_NE(refused.err.find("TEST_CPU_CLOCK_STEP 'abc' is not a positive number"),
              std::string::npos)
        << refused.err;
}

} // namespace
