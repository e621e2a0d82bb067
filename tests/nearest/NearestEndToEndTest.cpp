// End-to-end runs of the nearest program: the whole output text, compared with
// stored expectations (CPU times masked, the instance path replaced).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TestSupport.h"

using namespace testing_support;

namespace {

// Output of a run with the instance path replaced by "<instance>" and CPU times masked.
std::string normalised(const RunResult& run, const std::string& instance) {
    std::string text = maskTimes(run.out);
    for (std::size_t at = text.find(instance); at != std::string::npos; at = text.find(instance))
        text.replace(at, instance.size(), "<instance>");
    return text;
}

// Compares with GOLDEN_DIR/<name>; GOLDEN_UPDATE=1 in the environment rewrites it instead.
void expectGolden(const std::string& name, const std::string& actual) {
    const std::string path = std::string(GOLDEN_DIR) + "/" + name;
    if (std::getenv("GOLDEN_UPDATE")) {
        writeFile(path, actual);
        return;
    }
    EXPECT_EQ(readFile(path), actual) << "golden file " << path;
}

struct GoldenCase {
    const char* golden;   // expected output file
    const char* instance; // examples/ file
    const char* service;  // -ST value
};

class NearestGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(NearestGolden, WholeOutputMatches) {
    const GoldenCase& c = GetParam();
    const std::string instance = examplePath(c.instance);
    const RunResult run = runProgram("nearest", {"-i", instance, "-ST", c.service, "-s", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    expectGolden(c.golden, normalised(run, instance));
}

// Hand-made multiple visits with day spacing, several windows and required vehicles, and
// Solomon instances from the three families (C101's long service stresses the duration limit).
INSTANTIATE_TEST_SUITE_P(Instances, NearestGolden,
                         testing::Values(GoldenCase{"multi-visit.out", "multi-visit.txt", "10"},
                                         GoldenCase{"R101.out", "R101.txt", "10"},
                                         GoldenCase{"C101.out", "C101.txt", "90"},
                                         GoldenCase{"RC101.out", "RC101.txt", "10"}));

// The one construction is the result whatever the limit, which only has to be
// positive: a limit of 0 is refused before anything is written.
TEST(NearestRun, AnyPositiveTimeLimitKeepsTheSolution) {
    const std::string instance = examplePath("multi-visit.txt");
    const RunResult plain = runProgram("nearest", {"-i", instance, "-ST", "10", "-s", "1"});
    for (const char* limit : {"1e-9", "1e-300"}) {
        const RunResult run =
            runProgram("nearest", {"-i", instance, "-ST", "10", "-s", "1", "-t", limit});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = normalised(run, instance);
        const std::string expected = normalised(plain, instance);
        EXPECT_EQ(text.substr(text.find("begin try 1\n")),
                  expected.substr(expected.find("begin try 1\n")))
            << limit;
    }
    const RunResult zero =
        runProgram("nearest", {"-i", instance, "-ST", "10", "-s", "1", "-t", "0"});
    EXPECT_EQ(zero.status, 1);
    EXPECT_EQ(zero.out, "");
    EXPECT_EQ(zero.err, "Error: -t must be a positive number of seconds (got '0')\n");
}

TEST(NearestRun, TriesAndDepotsOptionsChangeNothingButTheEcho) {
    const std::string instance = examplePath("multi-visit.txt");
    const RunResult plain = runProgram("nearest", {"-i", instance, "-ST", "10", "-s", "1"});
    const RunResult other =
        runProgram("nearest", {"-i", instance, "-ST", "10", "-s", "1", "-n", "3", "-d", "9"});
    ASSERT_EQ(other.status, 0);
    std::string expected = normalised(plain, instance);
    const std::string from = "Number of tries\t1\n";
    expected.replace(expected.find(from), from.size(), "Number of tries\t3\n");
    EXPECT_EQ(normalised(other, instance), expected);
}

TEST(NearestRun, MissingInputPrintsUsageWithoutTheDepotOption) {
    const RunResult run = runProgram("nearest", {"-t", "5"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error: No input file given (-i InputFile is required), exiting\nUsage:\n" +
                           binPath("nearest") +
                           " -i InputFile [-o OutputFile] [-n NumberOfTries] [-s RandomSeed]"
                           " [-t TimeLimit] [-c1 FirstCoeffNN] [-c2 SecondCoeffNN]"
                           " [-c3 ThirdCoeffNN] [-ls NumberOfSwaps] [-r RandomSwap]"
                           " [-ST ServiceTime] [-sol SolutionFile] [-v Statistics]"
                           " [-maxduration Minutes]\n");
}

TEST(NearestRun, NoNodeCanOpenARouteIsAnError) {
    // Customer 1's second visit can only be served on the day after its first one, closer
    // than its day spacing allows, and no route can reach its later window.
    const RunResult run = runProgram(
        "nearest", {"-i", fixturePath("nearest/unplaceable-opener.txt"), "-ST", "10", "-s", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Error: no unserved node fits an empty route; node 1 (customer 1) cannot "
                       "be placed\n");
}

TEST(NearestRun, FailedStandardOutputIsReported) {
    const RunResult run = runProgramWithStdout(
        "nearest", {"-i", examplePath("multi-visit.txt"), "-ST", "10", "-s", "1"}, "/dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Error: writing the results to standard output failed\n");
}

TEST(NearestRun, OutputFileHoldsTheSameText) {
    const std::string instance = examplePath("multi-visit.txt");
    const std::string out = tempPath("nearest-out");
    const RunResult toFile =
        runProgram("nearest", {"-i", instance, "-ST", "10", "-s", "1", "-o", out});
    const RunResult toStdout = runProgram("nearest", {"-i", instance, "-ST", "10", "-s", "1"});
    ASSERT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.out, "");
    RunResult fromFile;
    fromFile.out = readFile(out);
    EXPECT_EQ(normalised(fromFile, instance), normalised(toStdout, instance));
    std::remove(out.c_str());
}

} // namespace
