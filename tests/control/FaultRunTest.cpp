// Runs under faults: memory that runs out, an output that cannot be written, an
// existing output file and a run that cannot start, "-o" naming standard output.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "TestSupport.h"

namespace {

using control_test::Launch;
using control_test::run;
using testing_support::examplePath;
using testing_support::fixturePath;
using testing_support::readFile;
using testing_support::runProgram;
using testing_support::runProgramWithStdout;
using testing_support::tempPath;
using testing_support::writeFile;

const std::vector<std::string> PROGRAMS = {"nearest", "ts", "acs", "mmas"};

// A generated instance of 2000 customers (about 4 million travel times).
class FaultRunLargeInstance : public testing::Test {
  protected:
    // Static, so that the tests of the suite share one file, which is written once.
    static std::string path;
    static void SetUpTestSuite() {
        path = tempPath("large-instance");
        writeFile(path, control_test::gridInstance(2000));
    }
    static void TearDownTestSuite() { std::remove(path.c_str()); }
};
std::string FaultRunLargeInstance::path;

TEST_F(FaultRunLargeInstance, OutOfMemoryEndsWithTheMessageAndStatus2) {
    if (control_test::underAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
    Launch launch;
    // 64 << 20 is 67108864 bytes, or 64 MiB. The limit stays in force for the later runs too, as
    // only launch.args is replaced between them.
    launch.addressSpace = 64LL << 20;
    for (const std::string& program : PROGRAMS) {
        SCOPED_TRACE(program);
        launch.args = {"-i", path, "-t", "1", "-s", "1"};
        const auto outcome = run(program, launch);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err,
                  "Error: out of memory (the instance is too large for this machine)\n");
    }
    // A given colony size may be the cause: the message says so.
    launch.args = {"-i", path, "-t", "1", "-colonysize", "5"};
    // The size of 5 is tiny, yet it is named because it was given. The runs above set no colony
    // size and get the plain message, mmas and acs included.
    const auto colony = run("mmas", launch);
    EXPECT_EQ(colony.status, 2);
    EXPECT_EQ(colony.err, "Error: out of memory (the instance with a colony of 5 ants "
                          "(-colonysize) is too large for this machine)\n");
    const std::string solution = tempPath("solution");
    // The content hardly matters, since the checker must fail on the instance before it can judge
    // the route.
    writeFile(solution, "0 1 2 0\n");
    launch.args = {"-i", path, "-f", solution};
    const auto outcome = run("check_solution", launch);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              "check_solution: out of memory (the instance is too large for this machine)\n");
    std::remove(solution.c_str());
}

// /dev/full can be opened, but writes to it fail for lack of space. The failure therefore comes
// while writing and not while creating the file.
const std::string FULL =
    "Error: writing the output file '/dev/full' failed; the results are incomplete\n";

TEST(FaultRun, FullOutputStopsTheRunBeforeItsFirstTry) {
    // -v 1 shows the work done: with the output failing at the parameter blocks,
    // the colony programs begin no try, and ts's one try builds nothing.
    const std::vector<std::string> args = {
        "-i", examplePath("R101.txt"), "-ST", "10", "-t", "600", "-o", "/dev/full", "-v", "1"};
    for (const std::string program : {"acs", "mmas"}) {
        const auto outcome = runProgram(program, args);
        EXPECT_EQ(outcome.status, 2) << program;
        // Equality also proves that no try began, since "-v 1" would have added a stats line to
        // standard error.
        EXPECT_EQ(outcome.err, FULL) << program;
    }
    const auto ts = runProgram("ts", args);
    EXPECT_EQ(ts.status, 2);
    // ts does enter its try and prints the stats line, so the two texts are searched for
    // separately. Both counts must be zero.
    EXPECT_NE(ts.err.find("stats: try 1 iterations 0 constructions 0 "), std::string::npos)
        << ts.err;
    EXPECT_NE(ts.err.find(FULL), std::string::npos);
    const auto nearest = runProgram("nearest", {"-i", examplePath("R101.txt"), "-o", "/dev/full"});
    EXPECT_EQ(nearest.status, 2);
    EXPECT_EQ(nearest.err, FULL);
}

TEST(FaultRun, CheckerReportThatCannotBeWrittenIsAFailure) {
    const std::string solution = tempPath("solution");
    // The solution comes from nearest with the same "-ST 10" the checker is given, which leaves
    // the report's destination, /dev/full, as the cause of the failure.
    writeFile(solution, runProgram("nearest", {"-i", examplePath("R101.txt"), "-ST", "10"}).out);
    const auto outcome = runProgramWithStdout(
        "check_solution", {"-i", examplePath("R101.txt"), "-ST", "10", "-f", solution},
        "/dev/full");
    // Status 2 keeps this apart from 1, which the checker returns for a solution that breaks a
    // limit.
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "check_solution: writing the report to standard output failed\n");
    std::remove(solution.c_str());
}

// Found by fuzzing: a header line of some ten thousand characters overflowed
// the stack of the checker's parser.
TEST(FaultRun, CheckerRefusesAVeryLongHeaderLine) {
    const std::string solution = tempPath("solution");
    // 300000 characters lie far above the length that once overflowed the stack. The message must
    // not repeat the line, as the whole of standard error is compared.
    writeFile(solution, "#sequence of " + std::string(300000, 'x') + " customers\n0 1 0\n");
    const auto outcome =
        runProgram("check_solution", {"-i", examplePath("R101.txt"), "-f", solution});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "check_solution: line 1: malformed header, expected \"#sequence of N "
                           "customers and K depots:\"\n");
    std::remove(solution.c_str());
}

TEST(FaultRun, ARunThatCannotStartLeavesAnExistingOutputFileAlone) {
    const std::string output = tempPath("previous-results");
    // Each entry pairs the arguments with the expected status: 2 for an instance that is missing
    // or refused, 1 for a refused option value. "-i" comes first because the trace prints args[1]
    // as the instance.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"-i", "missing.txt"}, 2},
        {{"-i", fixturePath("foundation/demand-sum.txt")}, 2},
        {{"-i", examplePath("R101.txt"), "-ST", "nan"}, 1},
    };
    for (const std::string& program : PROGRAMS)
        for (const auto& [args, status] : cases) {
            SCOPED_TRACE(program + " " + args[1]);
            // Written anew for each run, so that one program that destroys the file does not make
            // the following cases fail as well.
            writeFile(output, "previous results\n");
            std::vector<std::string> line = args;
            line.insert(line.end(), {"-o", output});
            // "-o" is valid here, so the file stays intact only if the instance and the options
            // are checked before the output is opened.
            EXPECT_EQ(runProgram(program, line).status, status);
            EXPECT_EQ(readFile(output), "previous results\n");
        }
    std::remove(output.c_str());
}

TEST(FaultRun, AnOutputFileThatCannotBeCreatedIsNamed) {
    for (const std::string& program : PROGRAMS) {
        // No file can have an empty name, so this fails for every user and on every file system,
        // whatever the permissions.
        const auto run = runProgram(program, {"-i", examplePath("multi-visit.txt"), "-o", ""});
        EXPECT_EQ(run.status, 2) << program;
        EXPECT_EQ(run.err, "Error: cannot create output file ''\n") << program;
    }
}

// Under the test clock the whole output repeats exactly, CPU times included.
class FaultRunSameFile : public testing::Test {
  protected:
    // The programs started by the test inherit the variable. TearDown removes it again, so that
    // later tests in this process run on the real clock.
    void SetUp() override { setenv("TEST_CPU_CLOCK_STEP", "0.002", 1); }
    void TearDown() override { unsetenv("TEST_CPU_CLOCK_STEP"); }
};

TEST_F(FaultRunSameFile, OutputFileThatIsStandardOutputIsWrittenThroughIt) {
    const std::vector<std::string> args = {"-i", examplePath("multi-visit.txt"), "-t", "2", "-s",
                                           "3"};
    const std::string plain = tempPath("plain"), viaOption = tempPath("via-option");
    for (const std::string& program : PROGRAMS) {
        SCOPED_TRACE(program);
        // The reference run without "-o". The comparisons below mean nothing if it fails, hence
        // ASSERT.
        ASSERT_EQ(runProgramWithStdout(program, args, plain).status, 0);
        // Standard output goes to viaOption in both rounds, so "-o" names the same file once
        // through the device and once by its path. Opened a second time, the file would have two
        // write positions, and one stream could overwrite the other. Equality with the plain
        // output rules that out.
        for (const std::string& name : {std::string("/dev/stdout"), viaOption}) {
            std::vector<std::string> line = args;
            line.insert(line.end(), {"-o", name});
            EXPECT_EQ(runProgramWithStdout(program, line, viaOption).status, 0) << name;
            EXPECT_EQ(readFile(viaOption), readFile(plain)) << name;
        }
    }
    std::remove(plain.c_str());
    std::remove(viaOption.c_str());
}

} // namespace
