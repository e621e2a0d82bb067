/*
 * Runs the built ts program as a separate process and checks its exit status, standard output and
 * standard error; one test instead calls the randomized construction directly, to establish a
 * premise about a fixture. For the layout test, header rebuilds the expected opening text and
 * expectRunLayout accounts for what follows it line by line. CPU times are masked before lines are
 * compared, because they vary between runs. How far a search gets within its time limit varies
 * too, so two runs are compared over the part both reached. Final solutions go through a temporary
 * file to check_solution.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Random.h"
#include "TestSupport.h"
#include "TsFixtures.h"
#include "nearestNeighbor.h"

namespace {

using testing_support::binPath;
using testing_support::examplePath;
using testing_support::fixturePath;
using testing_support::lines;
using testing_support::maskTimes;
using testing_support::runProgram;

// The two parameter blocks and the start of the try, for the given input and options.
std::string header(const std::string& input, const std::string& seed, const std::string& time,
                   const std::string& service) {
    // The arguments are pasted in as text, so they must be spelled as the program prints them. The
    // other figures are those expected when their options are not given. The text ends with a full
    // line, so the remainder of the output starts at a line boundary.
    return "\nParameter-settings:\n\n"
           "Input file\t" +
           input +
           " \n"
           "Number of tries\t1\n"
           "Seed\t" +
           seed +
           "\n"
           "Time limit\t" +
           time +
           "\n"
           "First Coefficient Nearest Neighbor\t0.5\n"
           "Second Coefficient Nearest Neighbor\t0.25\n"
           "Third Coefficient Nearest Neighbor\t0.25\n"
           "Service Time (minutes)\t" +
           service +
           "\n"
           "Number Of Swaps tryed\t20\n"
           "Use of Random Swap Local Search\t0\n\n\n"
           "TS Specific Parameters:\n"
           "Probability for non tabu solutions 0.8\n"
           "Probability for tabu solutions 0.3\n"
           "First parameter for tabu list length 0.8\n"
           "Second parameter for tabu list length 0.2\n"
           "begin try 1\n";
}

// Keeps the order of the reports, so front() is the first one of the run. The rfind with position
// 0 is a prefix test.
std::vector<std::string> bestLines(const std::string& out) {
    std::vector<std::string> best;
    for (const std::string& line : lines(maskTimes(out)))
        if (line.rfind("best ", 0) == 0)
            best.push_back(line);
    return best;
}

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// After the header: the "best" lines, the last solution and the try summary, and nothing else.
void expectRunLayout(const std::string& out, const std::string& head, int nodes) {
    // Must come before the substr below, which throws if the output is shorter than the head.
    ASSERT_EQ(out.substr(0, head.size()), head);
    const std::vector<std::string> rest = lines(maskTimes(out.substr(head.size())));
    std::size_t k = 0;
    // The cost pattern has no exponent, so it fits costs that the general format prints in plain
    // digits.
    const std::regex best(R"(best [0-9.]+ depots [0-9]+ time <t>)");
    // Leaves k at the first line after the leading "best" lines; the later indexes count from
    // there.
    while (k < rest.size() && std::regex_match(rest[k], best))
        k++;
    ASSERT_GE(k, 1u) << out;
    // Six lines must follow: sequence heading, sequence, end of try, final solution, Tot and
    // Depots. With 3 best lines rest holds 9 entries, and rest[8] is the last one read. This also
    // rules out stray lines.
    ASSERT_EQ(rest.size(), k + 6) << out;
    EXPECT_TRUE(std::regex_match(rest[k], std::regex("#sequence of " + std::to_string(nodes) +
                                                     " customers and [0-9]+ depots:")))
        << rest[k];
    // Each number is followed by a blank, the last one included.
    EXPECT_TRUE(std::regex_match(rest[k + 1], std::regex("0 ([0-9]+ )+"))) << rest[k + 1];
    EXPECT_EQ(rest[k + 2], "end try 1");
    // The summary repeats the last best line in fixed notation.
    std::smatch m;
    // rest[k - 1] exists because k is at least 1.
    ASSERT_TRUE(
        std::regex_match(rest[k - 1], m, std::regex(R"(best ([0-9.]+) depots ([0-9]+) .*)")));
    const double cost = std::stod(m[1]);
    const std::string depots = m[2];
    std::smatch f;
    ASSERT_TRUE(std::regex_match(
        rest[k + 3], f, std::regex(R"(Final solution: ([0-9.]+) Depots: ([0-9]+) time: <t>)")))
        << rest[k + 3];
    // Rounding to six significant digits shifts a figure by at most 5e-6 of its value: 3533.944483
    // is printed as 3533.94, and the tolerance there is about 0.035.
    EXPECT_NEAR(std::stod(f[1]), cost, 1e-5 * cost); // six significant digits
    EXPECT_EQ(f[2], depots);
    // Fits a total with the route count in front of a cost padded to six digits, as 4 routes and
    // cost 783 give 4000783 in the checker tests. The two zeros then need a cost below 10000.
    EXPECT_EQ(rest[k + 4].rfind("Tot: " + depots + "00", 0), 0u) << rest[k + 4];
    EXPECT_EQ(rest[k + 5], "Depots: " + depots);
}

TEST(TsProgram, OutputOrderOnR101) {
    const std::string input = examplePath("R101.txt");
    const auto run = runProgram("ts", {"-i", input, "-ST", "10", "-t", "0.5", "-s", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // 101 counts the nodes with the depot, as the sequence heading does.
    expectRunLayout(run.out, header(input, "1", "0.5", "10"), 101);
    // The deterministic construction comes first.
    EXPECT_EQ(bestLines(run.out).front(), "best 3533.94 depots 23 time <t>");
}

TEST(TsProgram, SeveralTriesStillRunOne) {
    const auto run = runProgram(
        "ts", {"-i", examplePath("C101.txt"), "-ST", "10", "-t", "0.2", "-s", "1", "-n", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> all = lines(run.out);
    // Compares whole lines, while the search for "try 2" below covers both the begin and the end
    // line of a second try.
    EXPECT_EQ(std::count(all.begin(), all.end(), "begin try 1"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "end try 1"), 1);
    EXPECT_EQ(run.out.find("try 2"), std::string::npos);
}

// A limit that leaves no time is refused before anything is written, rather
// than reported as a run that found nothing.
TEST(TsProgram, TimeLimitZeroIsRefused) {
    const std::string input = examplePath("R101.txt");
    // Zero, a negative number and text that is no number must all give the same message, quoting
    // the argument as typed.
    for (const char* limit : {"0", "-5", "abc"}) {
        const auto run = runProgram("ts", {"-i", input, "-ST", "10", "-t", limit, "-s", "1"});
        EXPECT_EQ(run.status, 1) << limit;
        EXPECT_EQ(run.out, "") << limit;
        EXPECT_EQ(run.err, std::string("Error: -t must be a positive number of seconds (got '") +
                               limit + "')\n");
    }
}

struct DeterminismCase {
    // Becomes part of the test name, so it must be unique in the table and made of letters, digits
    // or underscores.
    const char* name;
    const char* instance;
    const char* seed;
};

const DeterminismCase DETERMINISM_CASES[] = {
    {"C101", "C101.txt", "7"},
    {"RC101", "RC101.txt", "11"},
    {"R101", "R101.txt", "3"},
};

class TsDeterminism : public ::testing::TestWithParam<DeterminismCase> {};

TEST_P(TsDeterminism, SameSeedGivesTheSameBestLines) {
    const DeterminismCase& c = GetParam();
    const std::vector<std::string> args = {
        "-i", examplePath(c.instance), "-ST", "10", "-t", "0.4", "-s", c.seed};
    const auto first = runProgram("ts", args);
    const auto second = runProgram("ts", args);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    const std::vector<std::string> a = bestLines(first.out);
    const std::vector<std::string> b = bestLines(second.out);
    ASSERT_FALSE(a.empty());
    // The time limit can stop the two runs at different points. If one reports 12 lines and the
    // other 14, the first 12 are compared.
    const std::size_t shorter = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < shorter; k++)
        EXPECT_EQ(a[k], b[k]) << "best line " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(Ts, TsDeterminism, ::testing::ValuesIn(DETERMINISM_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class TsDegenerateSeed : public ::testing::TestWithParam<const char*> {};

TEST_P(TsDegenerateSeed, WarnsOnceAndRuns) {
    const std::string seed = GetParam();
    const auto run =
        runProgram("ts", {"-i", examplePath("C101.txt"), "-ST", "10", "-t", "0.2", "-s", seed});
    EXPECT_EQ(run.status, 0);
    // Equality with the whole of standard error also proves that the warning is printed once.
    EXPECT_EQ(run.err, "Warning: seed " + seed +
                           " is a multiple of 2147483647; every random draw will be 0\n");
    EXPECT_FALSE(bestLines(run.out).empty());
    EXPECT_NE(run.out.find("Final solution: "), std::string::npos);
}

// The cases are numbered, not named after the seed, since a minus sign is not valid in a test
// name.
INSTANTIATE_TEST_SUITE_P(Ts, TsDegenerateSeed, ::testing::Values("0", "2147483647", "-2147483647"));

TEST(TsProgram, OrdinarySeedGivesNoWarning) {
    const auto run =
        runProgram("ts", {"-i", examplePath("C101.txt"), "-ST", "10", "-t", "0.1", "-s", "5"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

// The premise of the next test: on this fixture, random route starts end
// unfinished now and then, and complete otherwise.
TEST(TsProgram, SpacingFixtureHasUnfinishedRandomStarts) {
    ts_testing::Parameters p = ts_testing::makeParameters("ts/spacing.txt", {});
    Problem& problem = ts_testing::fixtureProblem("ts/spacing.txt");
    // The fixed seed makes the 30 constructions repeatable. The stream runs on from one to the
    // next, so their starts can differ.
    Random rnd(1);
    Solution solution(&rnd, *p.control, &problem, problem.numberOfCustomers);
    int complete = 0;
    int unfinished = 0;
    for (int k = 0; k < 30; k++) {
        randomizedNearestNeighbor(&rnd, solution);
        (solution.inserted == problem.numberOfCustomers ? complete : unfinished)++;
    }
    // No fixture cleans up here, so the output file made by makeParameters is removed by hand.
    std::remove(p.outPath.c_str());
    EXPECT_GT(complete, 0);
    EXPECT_GT(unfinished, 0);
}

// Customer 1 needs two visits a day apart (nodes 1 and 3). A random route start
// with customer 2 puts node 1 too late for node 3, so such constructions end
// unfinished: they are neither reported nor searched, and the run goes on.
TEST(TsProgram, UnfinishedConstructionsAreSkipped) {
    const std::string input = fixturePath("ts/spacing.txt");
    const auto run = runProgram("ts", {"-i", input, "-ST", "0", "-t", "0.3", "-s", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Exactly one line: no later solution may be reported as an improvement on 115.
    EXPECT_EQ(bestLines(run.out), (std::vector<std::string>{"best 115 depots 2 time <t>"}));
    const std::vector<std::string> all = lines(run.out);
    // The 4 counts nodes 0 to 3. Either accepted sequence keeps nodes 1 and 3, the two visits of
    // customer 1, in separate routes.
    const auto at = std::find(all.begin(), all.end(), "#sequence of 4 customers and 2 depots:");
    ASSERT_NE(at, all.end()) << run.out;
    ASSERT_NE(at + 1, all.end());
    EXPECT_TRUE(at[1] == "0 3 2 0 1 " || at[1] == "0 1 2 0 3 ") << at[1];
}

struct CheckedRun {
    const char* name;
    // Owns its text, because the path functions return temporary strings that a plain pointer
    // would outlive.
    std::string instance;
    const char* service;
    const char* seed;
};

class TsFinalSolution : public ::testing::TestWithParam<CheckedRun> {};

TEST_P(TsFinalSolution, PassesTheChecker) {
    const CheckedRun& c = GetParam();
    // Without the checker the test is skipped, not failed.
    if (!exists(binPath("check_solution")))
        GTEST_SKIP() << "check_solution is not built";
    const std::string out = testing_support::tempPath("ts-final");
    const auto run = runProgram(
        "ts", {"-i", c.instance, "-ST", c.service, "-t", "0.3", "-s", c.seed, "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    // The checker needs the same service time as the run, since it recomputes the schedule from
    // it.
    const auto check =
        runProgram("check_solution", {"-i", c.instance, "-ST", c.service, "-f", out});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    std::remove(out.c_str());
}

INSTANTIATE_TEST_SUITE_P(Ts, TsFinalSolution,
                         ::testing::Values(CheckedRun{"R101", examplePath("R101.txt"), "10", "1"},
                                           CheckedRun{"C101", examplePath("C101.txt"), "10", "2"},
                                           CheckedRun{"RC101", examplePath("RC101.txt"), "10", "3"},
                                           CheckedRun{"spacing", fixturePath("ts/spacing.txt"), "0",
                                                      "4"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    const char* message; // first line on standard error
};

class TsCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(TsCommandLine, ErrorShowsOnlyTheCommonUsage) {
    const CommandLineCase& c = GetParam();
    const auto run = runProgram("ts", c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Guards the access to the first line below.
    ASSERT_FALSE(lines(run.err).empty());
    EXPECT_EQ(lines(run.err)[0], c.message);
    // The usage text must leave out this option of ts. The noInput case passes it, so echoing the
    // arguments would fail as well.
    EXPECT_EQ(run.err.find("-pnt"), std::string::npos);
}

// The noInput case has a complete option pair, so it gets past the count error that a lone -i
// causes and reaches the missing file message.
INSTANTIATE_TEST_SUITE_P(
    Ts, TsCommandLine,
    ::testing::Values(
        CommandLineCase{
            "noArguments", {}, "Error: No input file given (-i InputFile is required), exiting"},
        CommandLineCase{"optionWithoutValue",
                        {"-i"},
                        "Parse error: Number of command line parameters incorrect"},
        CommandLineCase{"noInput",
                        {"-pnt", "0.5"},
                        "Error: No input file given (-i InputFile is required), exiting"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
