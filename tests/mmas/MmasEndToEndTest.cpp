// End-to-end runs of mmas: the parameter block, both phases on an instance whose
// route reduction reaches the minimum vehicle count, the "Iterations:" line,
// tries, determinism, the refused inputs, and the checker's view of every final
// solution.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "ColonyOutput.h"
#include "TestSupport.h"

using namespace colony_test;
using namespace testing_support;

namespace {

// Two clusters whose windows make the nearest-neighbour construction use four
// routes where two, exactly full, exist; six customers without demand leave cost to gain.
const std::string TRAPS = fixturePath("acs/traps.txt");

RunResult mmas(const std::string& instance, const std::string& service,
               const std::vector<std::string>& options) {
    return runColony("mmas", instance, service, options);
}

// The "Iterations:" line with its count masked.
std::string maskIterations(const std::string& text) {
    // How many iterations fit in the time limit varies between machines and runs, so the digits
    // are masked. The label and what surrounds it stay, and a missing or extra line still shows up
    // in an exact comparison.
    return std::regex_replace(text, std::regex("Iterations:[0-9]+"), "Iterations:<n>");
}

// Reads the count after the last "Iterations:"; the 11 skips that label's eleven characters, and
// atoll stops at the line end, so "Iterations:250\n" gives 250. A missing line gives -1, which
// fails a test that expects a larger count instead of passing as a run of 0 iterations.
long long iterationsOf(const std::string& text) {
    const std::size_t at = text.rfind("Iterations:");
    return at == std::string::npos ? -1 : std::atoll(text.c_str() + at + 11);
}

TEST(MmasBlocks, EchoTheColonyOptions) {
    // Expected text when no option changes a value. The first two cases share it, which shows that
    // options foreign to mmas are accepted and leave the block as it was.
    const std::string defaults = "AS Specific Parameters:\n"
                                 "Colony size 7\n"
                                 "Value of parameter Q 1\n"
                                 "Update Rule pheromone value 0.1\n"
                                 "Pheromone exponent value 1\n"
                                 "Heuristic eta exponent value 1\n"
                                 "Heuristic theta exponent value 1\n"
                                 "Utilization of local search (1=yes,  0=no) 1\n"
                                 "Length of the nearest neighbor list: #nodes / 1\n";
    // Every value in the last case differs from its default, so an option that is ignored or
    // echoed on the wrong line changes the text. A colony size of 0 is echoed as the letter n, not
    // as a number.
    struct {
        std::vector<std::string> options;
        std::string block;
    } const cases[] = {
        {{}, defaults},
        // Exploitation, local rate and initial trail are no options of mmas.
        {{"-expl", "0.2", "-psi", "0.7", "-tau0", "3"}, defaults},
        {{"-colonysize", "0", "-Q", "2.5", "-rho", "0.02", "-alpha", "2", "-beta", "3", "-nu",
          "0.5", "-L", "0", "-NN", "2"},
         "AS Specific Parameters:\n"
         "Colony size n\n"
         "Value of parameter Q 2.5\n"
         "Update Rule pheromone value 0.02\n"
         "Pheromone exponent value 2\n"
         "Heuristic eta exponent value 3\n"
         "Heuristic theta exponent value 0.5\n"
         "Utilization of local search (1=yes,  0=no) 0\n"
         "Length of the nearest neighbor list: #nodes / 2\n"},
    };
    for (const auto& c : cases)
        expectColonyBlock("mmas", TRAPS, c.options, c.block);
}

// The list length is the node count divided by -NN, so 0 can give no length. The refusal must come
// before the parameter block is written: one line on the error stream, status 1, and neither the
// block nor an iteration count on standard output.
TEST(MmasBlocks, ListLengthDivisorMustBePositive) {
    const RunResult run = mmas(TRAPS, "10", {"-NN", "0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("-NN must be a positive integer"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("AS Specific Parameters:"), std::string::npos);
    EXPECT_EQ(run.out.find("Iterations:"), std::string::npos);
}

TEST(MmasRun, BothPhasesThenTheIterationCount) {
    const RunResult run = mmas(TRAPS, "10", {"-t", "0.5", "-s", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string out = maskIterations(maskTimes(run.out));
    // The fixed seed makes these lines repeatable. Cost may rise when a vehicle is saved: 287 with
    // 4 depots gives way to 425 with 2, and the second phase then lowers the cost to 292 at the
    // same 2. "Tot:" is 2 * 1000000 + 292. The 13 customers include node 0, so the sequence has 14
    // entries: 12 other nodes and a 0 at the start of each of the two routes.
    const std::string expected = "begin try 1\n"
                                 "best 287 depots 4 time <t>\n"
                                 "best 425.000000 depots 2 time <t>\n"
                                 "ACS-TIME Solution: 425.000000 Depots: 2 Time: <t>\n"
                                 "best 297.000000 depots 2 time <t>\n"
                                 "best 292.000000 depots 2 time <t>\n"
                                 "end try 1\n"
                                 "Final solution: 292.000000 Depots: 2 time: <t>\n"
                                 "Tot: 2000292.000000\n"
                                 "Depots: 2\n"
                                 "#sequence of 13 customers and 2 depots:\n"
                                 "0 1 3 2 12 11 10 9 8 7 0 4 6 5 \n"
                                 "Iterations:<n>\n";
    // The comparison starts at the first try, which leaves out the parameter echo tested above,
    // and runs to the end of the text, so nothing may follow the iteration line.
    EXPECT_EQ(out.substr(out.find("begin try 1\n")), expected);
    // The cost phase ran: many iterations after the route reduction ended early.
    EXPECT_GT(iterationsOf(run.out), 100);
}

// With -o the solution text goes to the file and standard output holds the iteration line alone.
// The test looks at both sides, so a line sent to the wrong place fails it.
TEST(MmasRun, IterationsGoToStandardOutputBesideTheOutputFile) {
    const std::string file = tempPath("mmas-out");
    const RunResult run = mmas(TRAPS, "10", {"-t", "0.1", "-s", "1", "-o", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string written = readFile(file);
    std::remove(file.c_str());
    EXPECT_EQ(maskIterations(run.out), "Iterations:<n>\n");
    EXPECT_NE(written.find("#sequence of 13 customers"), std::string::npos);
    EXPECT_EQ(written.find("Iterations:"), std::string::npos);
}

TEST(MmasRun, FailedIterationLineIsReported) {
    const std::string file = tempPath("mmas-out");
    // Writes to /dev/full fail for lack of space. Because -o sends the results elsewhere, the
    // iteration line is what fails here, and the message has to name it. The run must end with
    // status 2 although the solution itself was found.
    const RunResult run = runProgramWithStdout(
        "mmas", {"-i", TRAPS, "-ST", "10", "-t", "0.1", "-s", "1", "-o", file}, "/dev/full");
    std::remove(file.c_str());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Error: writing the iteration count to standard output failed\n");
}

// Each try prints its own "begin try" and "ACS-TIME" line, but "end try" and the sequence appear
// once, after the last one. The iteration count is not reset between tries, so three tries must
// report more than one try with the same seed and limit.
TEST(MmasRun, TriesCountIterationsAcrossTheRun) {
    const RunResult one = mmas(TRAPS, "10", {"-t", "0.1", "-s", "2", "-n", "1"});
    const RunResult three = mmas(TRAPS, "10", {"-t", "0.1", "-s", "2", "-n", "3"});
    ASSERT_EQ(three.status, 0) << three.err;
    const std::string out = maskTimes(three.out);
    EXPECT_EQ(linesStarting(out, "begin try ").size(), 3u);
    EXPECT_EQ(linesStarting(out, "ACS-TIME Solution: ").size(), 3u);
    EXPECT_EQ(linesStarting(out, "end try "), std::vector<std::string>{"end try 3"});
    EXPECT_EQ(linesStarting(out, "#sequence of ").size(), 1u);
    EXPECT_GT(iterationsOf(three.out), iterationsOf(one.out));
}

// Zero tries is an error with status 2, yet standard output is still completed: the closing lines
// come first and then a count of 0, so a reader of the output finds the iteration line here too.
TEST(MmasRun, NoTryStillCountsIterations) {
    const RunResult run = mmas(TRAPS, "10", {"-n", "0"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Error: no try was run (-n 0); there is no solution\n");
    EXPECT_EQ(run.out.substr(run.out.find("end try 0\n")),
              "end try 0\nNo solution found\nIterations:0\n");
}

// Two unusual inputs with different outcomes. An instance whose nearest-neighbour solution costs
// nothing stops the run with status 2 before an iteration line is written; seed 0 merely draws a
// warning, and the run goes on to status 0.
TEST(MmasRun, RefusedInputs) {
    const RunResult zeroCost = mmas(fixturePath("acs/zero-cost.txt"), "0", {"-t", "0.1"});
    EXPECT_EQ(zeroCost.status, 2);
    EXPECT_NE(zeroCost.err.find("nearest-neighbour solution"), std::string::npos);
    EXPECT_EQ(zeroCost.out.find("Iterations:"), std::string::npos);

    const RunResult zeroSeed = mmas(TRAPS, "10", {"-s", "0", "-t", "0.1"});
    EXPECT_EQ(zeroSeed.status, 0);
    EXPECT_EQ(zeroSeed.err,
              "Warning: seed 0 is a multiple of 2147483647; every random draw will be 0\n");
}

TEST(MmasRun, BestLinesRepeatForASeed) {
    expectRepeatableBestLines("mmas",
                              {
                                  {TRAPS, "10", {"-t", "0.5", "-s", "2"}},
                                  {TRAPS, "10", {"-t", "0.5", "-s", "9", "-r", "1", "-NN", "3"}},
                              });
}

TEST(MmasRun, FinalSolutionsPassTheChecker) {
    // Opening the file serves as the test for its existence. GTEST_SKIP leaves the test at once,
    // so a build without the checker reports a skip, not a failure.
    if (!std::ifstream(binPath("check_solution")))
        GTEST_SKIP() << "check_solution is not built";
    // The cases vary what shapes the final solution: several tries, the -r option, shorter
    // candidate lists, larger instances, customers visited more than once, and a colony size of 0.
    expectCheckedFinalSolutions(
        "mmas",
        {
            {TRAPS, "10", {"-t", "0.3", "-s", "4"}},
            {TRAPS, "10", {"-t", "0.3", "-s", "4", "-n", "2", "-r", "1", "-NN", "2"}},
            {examplePath("R101.txt"), "10", {"-t", "0.5", "-s", "4"}},
            {examplePath("RC101.txt"), "10", {"-t", "0.5", "-s", "4", "-r", "1", "-NN", "3"}},
            {examplePath("multi-visit.txt"), "10", {"-t", "0.5", "-s", "4", "-colonysize", "0"}},
        });
}

} // namespace
