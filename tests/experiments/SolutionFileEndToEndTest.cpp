// "-sol FILE" in the four programs: the file holds the run's best solution, which
// the checker finds feasible at the figures of the run's output; the standard
// output is the one of a run without the option.
#include <cstdio>

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace testing_support;

namespace {

struct ProgramCase {
    const char* program;
    std::vector<std::string> options;
};

void PrintTo(const ProgramCase& c, std::ostream* os) {
    *os << c.program;
}

class SolutionFileEndToEnd : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(SolutionFileEndToEnd, HoldsTheBestSolutionOfTheRun) {
    const ProgramCase& c = GetParam();
    const std::string instance = examplePath("RC101.txt");
    const std::string solFile = tempPath("sol-file");
    const std::string runOutput = tempPath("sol-run");
    std::vector<std::string> args = {"-i", instance, "-ST", "10", "-s", "3", "-sol", solFile};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult run = runProgram(c.program, args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    writeFile(runOutput, run.out);

    const RunResult check = runProgram(
        "check_solution", {"-i", instance, "-ST", "10", "-f", solFile, "--best", runOutput});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    std::remove(solFile.c_str());
    std::remove(runOutput.c_str());
}

INSTANTIATE_TEST_SUITE_P(Programs, SolutionFileEndToEnd,
                         ::testing::Values(ProgramCase{"nearest", {}},
                                           ProgramCase{"ts", {"-t", "0.3"}},
                                           ProgramCase{"acs", {"-t", "0.2", "-n", "2"}},
                                           ProgramCase{"mmas", {"-t", "0.2", "-n", "2"}}),
                         [](const auto& info) { return std::string(info.param.program); });

// nearest is deterministic to the last byte but for its CPU times.
TEST(SolutionFileEndToEndOutput, StandardOutputIsThatOfARunWithoutTheOption) {
    const std::string instance = examplePath("multi-visit.txt");
    const std::string solFile = tempPath("sol-nearest");
    const RunResult plain = runProgram("nearest", {"-i", instance, "-ST", "10"});
    const RunResult withFile =
        runProgram("nearest", {"-i", instance, "-ST", "10", "-sol", solFile});
    ASSERT_EQ(withFile.status, 0);
    EXPECT_EQ(maskTimes(withFile.out), maskTimes(plain.out));
    // The file is the solution text that closes the output, without the "time:" line.
    const std::string text = readFile(solFile);
    const std::size_t at = plain.out.find("#sequence of ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(plain.out.substr(at, text.size()), text);
    EXPECT_EQ(plain.out.compare(at + text.size(), 5, "time:"), 0);
    std::remove(solFile.c_str());
}

// A run that cannot start leaves an earlier solution file alone, and a -sol
// naming the -o file is refused even when that file does not exist yet.
TEST(SolutionFileEndToEndOutput, ARunThatCannotStartKeepsAnEarlierFile) {
    const std::string solFile = tempPath("sol-kept");
    writeFile(solFile, "earlier result\n");
    for (const char* program : {"nearest", "ts", "acs", "mmas"}) {
        const RunResult run = runProgram(program, {"-i", tempPath("missing"), "-sol", solFile});
        EXPECT_EQ(run.status, 2) << program;
        EXPECT_EQ(readFile(solFile), "earlier result\n") << program;
    }
    std::remove(solFile.c_str());
    const std::string fresh = tempPath("sol-and-output");
    const RunResult same =
        runProgram("ts", {"-i", examplePath("R101.txt"), "-t", "0.1", "-sol", fresh, "-o", fresh});
    EXPECT_EQ(same.status, 2);
    EXPECT_NE(same.err.find("is the output file"), std::string::npos) << same.err;
    std::remove(fresh.c_str());
}

} // namespace
