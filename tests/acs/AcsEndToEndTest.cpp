// End-to-end runs of acs: the parameter blocks, the route reduction reaching the
// minimum vehicle count, tries, the swap choice, list mode, determinism, the
// refused inputs, and every final solution confirmed by the checker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "ColonyOutput.h"
#include "TestSupport.h"

using namespace colony_test;
using namespace testing_support;

namespace {

// Two clusters of three customers whose windows make the nearest-neighbour
// construction use four routes where two exist (exactly full: the minimum vehicle
// count), and six customers without demand whose order leaves cost to gain.
const std::string TRAPS = fixturePath("acs/traps.txt");
const std::string R101 = examplePath("R101.txt");

RunResult acs(const std::string& instance, const std::string& service,
              const std::vector<std::string>& options) {
    return runColony("acs", instance, service, options);
}

// The block expected when no colony option is given. The comparison is on exact text, so a changed
// label, order or number format in the program needs the same change here.
const char* const DEFAULT_BLOCK = "AS Specific Parameters:\n"
                                  "Colony size 7\n"
                                  "Value of parameter Q 1\n"
                                  "Global update Rule pheromone value 0.1\n"
                                  "Pheromone exponent value 1\n"
                                  "Heuristic eta exponent value 1\n"
                                  "Heuristic theta exponent value 1\n"
                                  "Local update rule pheromone value 0.3\n"
                                  "Exploitation rate 0.8\n"
                                  "Utilization of local search (1=yes,  0=no) 1\n"
                                  "Length of the nearest neighbor list: #nodes / 1\n";

// Each case runs the program with no search time and compares the whole block. The second case
// gives every printed option a value other than its default, so an option that is read but not
// echoed shows up. Colony sizes 0 and -4 both print as "size n", which is why those two blocks are
// derived from the default one by replacing "size 7".
TEST(AcsBlocks, EchoTheColonyOptions) {
    struct {
        std::vector<std::string> options;
        std::string block;
    } const cases[] = {
        {{}, DEFAULT_BLOCK},
        {{"-colonysize", "3", "-Q",  "2.5", "-rho",  "0.2",   "-alpha", "2",
          "-beta",       "3", "-nu", "0.5", "-psi",  "0.125", "-expl",  "0.9",
          "-L",          "0", "-NN", "4",   "-tau0", "2"},
         "AS Specific Parameters:\n"
         "Colony size 3\n"
         "Value of parameter Q 2.5\n"
         "Global update Rule pheromone value 0.2\n"
         "Pheromone exponent value 2\n"
         "Heuristic eta exponent value 3\n"
         "Heuristic theta exponent value 0.5\n"
         "Local update rule pheromone value 0.125\n"
         "Exploitation rate 0.9\n"
         "Utilization of local search (1=yes,  0=no) 0\n"
         "Length of the nearest neighbor list: #nodes / 4\n"},
        {{"-colonysize", "0"}, std::regex_replace(DEFAULT_BLOCK, std::regex("size 7"), "size n")},
        {{"-colonysize", "-4"}, std::regex_replace(DEFAULT_BLOCK, std::regex("size 7"), "size n")},
    };
    for (const auto& c : cases)
        expectColonyBlock("acs", TRAPS, c.options, c.block);
}

// Zero, a negative number and a word that is no number must all end the same way: status 1, one
// line on the error stream and an empty standard output.
TEST(AcsBlocks, ListLengthDivisorMustBePositive) {
    for (const char* value : {"0", "-2", "x"}) {
        SCOPED_TRACE(value);
        const RunResult run = acs(TRAPS, "10", {"-NN", value});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find("-NN must be a positive integer"), std::string::npos) << run.err;
        // Refused before anything is written or run.
        EXPECT_EQ(run.out, "");
    }
}

// Seed 2 fixes the sequence of solutions, so the run is compared line by line with only the times
// masked. The total is 1000000 per depot plus the cost: 2 * 1000000 + 292 = 2000292. The final
// sequence has 14 entries, the twelve customers once each and a 0 at the start of both routes.
TEST(AcsRun, RouteReductionReachesTheMinimumVehicleCountThenLowersTheCost) {
    const RunResult run = acs(TRAPS, "10", {"-t", "0.5", "-s", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string out = maskTimes(run.out);
    // The nearest-neighbour solution (four routes), the first two-route solution, the switch
    // to the cost phase, and its improvements.
    const std::string expected = "begin try 1\n"
                                 "best 287 depots 4 time <t>\n"
                                 "best 401.000000 depots 2 time <t>\n"
                                 "ACS-TIME Solution: 401.000000 Depots: 2 Time: <t>\n"
                                 "best 393.000000 depots 2 time <t>\n"
                                 "best 297.000000 depots 2 time <t>\n"
                                 "best 292.000000 depots 2 time <t>\n"
                                 "end try 1\n"
                                 "Final solution: 292.000000 Depots: 2 time: <t>\n"
                                 "Tot: 2000292.000000\n"
                                 "Depots: 2\n"
                                 "#sequence of 13 customers and 2 depots:\n"
                                 "0 1 3 2 12 11 10 9 8 7 0 4 6 5 \n";
    // Cutting at the first try leaves the parameter blocks out of the comparison.
    EXPECT_EQ(out.substr(out.find("begin try 1\n")), expected);
    // The phase ended at the minimum vehicle count, well before the time limit.
    const std::string acsTime = linesStarting(run.out, "ACS-TIME Solution: ").at(0);
    // The time is the last word of the line, so it is read from the unmasked output after the last
    // space. The bound is half of the 0.5 given with -t, which a phase running until its limit
    // would exceed.
    EXPECT_LT(std::atof(acsTime.substr(acsTime.rfind(' ') + 1).c_str()), 0.25);
}

// Both tries run their own route reduction, hence two ACS-TIME lines, but the closing line and the
// sequence are written once, after the last try.
TEST(AcsRun, TriesReportTheLastOnly) {
    const RunResult run = acs(TRAPS, "10", {"-t", "0.2", "-s", "2", "-n", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string out = maskTimes(run.out);
    EXPECT_EQ(linesStarting(out, "begin try "),
              (std::vector<std::string>{"begin try 1", "begin try 2"}));
    EXPECT_EQ(linesStarting(out, "ACS-TIME Solution: ").size(), 2u);
    EXPECT_EQ(linesStarting(out, "end try "), std::vector<std::string>{"end try 2"});
    EXPECT_EQ(linesStarting(out, "#sequence of ").size(), 1u);
    // The second try starts again from the nearest-neighbour solution, now in fixed notation.
    const std::string second = out.substr(out.find("begin try 2\n"));
    EXPECT_EQ(linesStarting(second, "best ").at(0), "best 287.000000 depots 4 time <t>");
}

// No try, no solution: no figures, and a run that found nothing does not end as a success.
TEST(AcsRun, NoTryWritesTheSummaryAndNoSolution) {
    const RunResult run = acs(TRAPS, "10", {"-n", "0"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Error: no try was run (-n 0); there is no solution\n");
    EXPECT_EQ(run.out.substr(run.out.find("end try 0\n")), "end try 0\nNo solution found\n");
}

// The whole error stream must equal the warning, so an additional message fails the test. The run
// must still reach a final sequence although all its random draws are 0.
TEST(AcsRun, ZeroSeedWarnsAndRuns) {
    const RunResult run = acs(TRAPS, "10", {"-s", "0", "-t", "0.1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "Warning: seed 0 is a multiple of 2147483647; every random draw will be "
                       "0\n");
    EXPECT_NE(run.out.find("#sequence of 13 customers"), std::string::npos);
}

// Status 2 with a single error line, and no "end try" in the output: the run has to stop before a
// try is completed.
TEST(AcsRun, AnInstanceWithoutCostIsRefused) {
    const RunResult run = acs(fixturePath("acs/zero-cost.txt"), "0", {"-t", "0.1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(lines(run.err).size(), 1u);
    EXPECT_NE(run.err.find("nearest-neighbour solution"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("end try"), std::string::npos);
}

// The "best " lines of two runs with one seed agree up to the shorter run.
TEST(AcsRun, BestLinesRepeatForASeed) {
    // Both runs end by the clock, so one may get further than the other and find more
    // improvements. Only the common leading part can be compared. The second case repeats the
    // check with -r and a shorter candidate list.
    expectRepeatableBestLines("acs",
                              {
                                  {TRAPS, "10", {"-t", "0.5", "-s", "3"}},
                                  {TRAPS, "10", {"-t", "0.5", "-s", "5", "-r", "1", "-NN", "3"}},
                              });
}

// Every final solution is feasible and costs what the summary says.
TEST(AcsRun, FinalSolutionsPassTheChecker) {
    // The checker is a separate program; without it the test is reported as skipped instead of
    // failing on a missing binary.
    if (!std::ifstream(binPath("check_solution")))
        GTEST_SKIP() << "check_solution is not built";
    // The cases cross the options that change the search (several tries, -r, list mode, colony
    // size 0) with instances of different service times. Each case needs at least one option,
    // because the helper puts the last one into its trace message.
    expectCheckedFinalSolutions(
        "acs", {
                   {TRAPS, "10", {"-t", "0.3", "-s", "4"}},
                   {TRAPS, "10", {"-t", "0.3", "-s", "4", "-n", "2", "-r", "1"}},
                   {TRAPS, "10", {"-t", "0.3", "-s", "4", "-NN", "2", "-colonysize", "0"}},
                   {R101, "10", {"-t", "0.5", "-s", "4"}},
                   {R101, "10", {"-t", "0.5", "-s", "4", "-r", "1", "-NN", "4"}},
                   {examplePath("C101.txt"), "90", {"-t", "0.5", "-s", "4"}},
                   {examplePath("multi-visit.txt"), "10", {"-t", "0.5", "-s", "4"}},
               });
}

TEST(AcsDeliverables, ParameterObjectBesideThePrograms) {
    std::ifstream object(binPath("acs_params.o"), std::ios::binary);
    char magic[4] = {};
    // The array starts as zeros, so a missing or too short file gives a mismatch and not a
    // comparison with uninitialised bytes.
    object.read(magic, 4);
    // The literal is split because a hexadecimal escape takes every hex digit that follows:
    // unsplit, the E would become part of the escape.
    EXPECT_EQ(std::string(magic, 4), "\x7f"
                                     "ELF");
}

} // namespace
