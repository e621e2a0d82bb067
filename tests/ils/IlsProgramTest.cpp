// ils and the opt-in engine of acs, mmas and ts, run as users run them: the
// output layout, reproducibility under the test clock, the checker's verdict on
// every result, and the refusals of bad option values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using testing_support::examplePath;
using testing_support::lines;
using testing_support::runChecker;
using testing_support::runProgram;
using testing_support::RunResult;

// Runs under the virtual CPU clock, so that even the time figures repeat.
RunResult runUnderTestClock(const std::string& program, const std::vector<std::string>& args) {
    setenv("TEST_CPU_CLOCK_STEP", "0.0005", 1);
    RunResult run = runProgram(program, args);
    unsetenv("TEST_CPU_CLOCK_STEP");
    return run;
}

struct Case {
    const char* program;
    const char* instance;
    const char* service;
    std::vector<std::string> options;
};

class EngineRuns : public testing::TestWithParam<Case> {};

TEST_P(EngineRuns, RepeatUnderTheTestClockAndPassTheChecker) {
    const Case& c = GetParam();
    std::vector<std::string> args = {
        "-i", examplePath(c.instance), "-ST", c.service, "-t", "0.4", "-s", "7"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult first = runUnderTestClock(c.program, args);
    ASSERT_EQ(first.status, 0) << first.err;
    const RunResult second = runUnderTestClock(c.program, args);
    EXPECT_EQ(first.out, second.out);
    const RunResult check =
        runChecker(examplePath(c.instance), c.service, first.out, {"--expect-final"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, EngineRuns,
    testing::Values(Case{"ils", "R101.txt", "10", {}}, Case{"ils", "multi-visit.txt", "10", {}},
                    Case{"ils", "RC101.txt", "10", {"-init", "1", "-elim", "0.2"}},
                    Case{"acs", "R101.txt", "10", {"-lsx", "2"}},
                    Case{"mmas", "RC101.txt", "10", {"-lsx", "1"}},
                    Case{"ts", "multi-visit.txt", "10", {"-lsx", "1", "-lsk", "3"}}),
    [](const testing::TestParamInfo<Case>& info) {
        return std::string(info.param.program) + std::to_string(info.index);
    });

// The ils output: its parameter block, the "best" lines, the best solution of
// the try and the try summary.
TEST(Ils, WritesItsBlockTheBestLinesTheSolutionAndTheSummary) {
    const RunResult run = runUnderTestClock(
        "ils", {"-i", examplePath("R101.txt"), "-ST", "10", "-t", "0.3", "-s", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("ILS Specific Parameters:\nStart 0\nNeighbours 20\n"
                           "Route elimination share 0.75\nLargest perturbation 10\n"
                           "Acceptance threshold 0.01\nPool steps 100000\n"
                           "Moves after an ejection 100\nLargest ejection 3\nbegin try 1\n"),
              std::string::npos)
        << run.out;
    const std::vector<std::string> out = lines(run.out);
    std::size_t k = 0;
    while (k < out.size() && out[k].rfind("best ", 0) != 0)
        k++;
    ASSERT_LT(k, out.size());
    while (k < out.size() && out[k].rfind("best ", 0) == 0)
        k++;
    ASSERT_LT(k + 1, out.size());
    EXPECT_TRUE(
        std::regex_match(out[k], std::regex("#sequence of 101 customers and [0-9]+ depots:")))
        << out[k];
    EXPECT_NE(run.out.find("end try 1"), std::string::npos);
    EXPECT_NE(run.out.find("Final solution: "), std::string::npos);
}

// Without -lsx (or with -lsx 0) a run writes exactly what it wrote before the
// engine existed; the golden runs pin the former, this the latter.
TEST(Lsx, ZeroLeavesTheOutputAsWithoutTheOption) {
    for (const char* program : {"acs", "mmas", "ts"}) {
        const std::vector<std::string> args = {
            "-i", examplePath("R101.txt"), "-ST", "10", "-t", "0.2", "-s", "5"};
        std::vector<std::string> zero = args;
        zero.insert(zero.end(), {"-lsx", "0"});
        EXPECT_EQ(runUnderTestClock(program, args).out, runUnderTestClock(program, zero).out)
            << program;
    }
}

struct Refusal {
    const char* program;
    const char* option;
    const char* value;
};

class BadValues : public testing::TestWithParam<Refusal> {};

TEST_P(BadValues, AreRefusedNamingTheOption) {
    const Refusal& r = GetParam();
    const RunResult run = runProgram(
        r.program, {"-i", examplePath("R101.txt"), "-ST", "10", "-t", "1", r.option, r.value});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(r.option), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Options, BadValues,
                         testing::Values(Refusal{"ils", "-init", "2"},
                                         Refusal{"ils", "-elim", "1.5"},
                                         Refusal{"ils", "-ruin", "0"}, Refusal{"ils", "-lsk", "0"},
                                         Refusal{"ils", "-accept", "-1"},
                                         Refusal{"acs", "-lsx", "3"}, Refusal{"mmas", "-lsk", "-2"},
                                         Refusal{"ts", "-lsx", "-1"}));

} // namespace
