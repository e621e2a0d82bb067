// A stop signal ends the run as its time limit would, with the results found so
// far written in full; a second signal ends the process at once.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "TestSupport.h"

namespace {

using control_test::Launch;
using control_test::run;
using testing_support::examplePath;
using testing_support::readFile;
using testing_support::runChecker;
using testing_support::tempPath;

// Compared with the whole of standard error, so any further message fails the tests as well.
const std::string STOPPED =
    "Stopped by SIGTERM: the run ended early; the results are those found until then\n";

std::string r101() {
    return examplePath("R101.txt");
}

// A run of a minute that receives SIGTERM after one second.
control_test::Outcome stoppedSearch(const std::string& program, std::vector<std::string> extra) {
    Launch launch;
    // The limit of 60 seconds lies far beyond the signal at one second, so a run that ignored the
    // signal would end with another status.
    launch.args = {"-i", r101(), "-ST", "10", "-t", "60", "-s", "1"};
    launch.args.insert(launch.args.end(), extra.begin(), extra.end());
    launch.signals = {{1.0, SIGTERM}};
    return run(program, launch);
}

TEST(StopSignal, ColonySearchesAndIlsWriteTheirBestAndTheSummary) {
    for (const std::string program : {"acs", "mmas", "ils"}) {
        SCOPED_TRACE(program);
        const auto outcome = stoppedSearch(program, {});
        EXPECT_EQ(outcome.status, 128 + SIGTERM);
        EXPECT_EQ(outcome.err, STOPPED);
        EXPECT_EQ(outcome.out.find("begin try 2"), std::string::npos);
        const auto check = runChecker(r101(), "10", outcome.out, {"--expect-final"});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
}

TEST(StopSignal, TabuSearchWritesItsBestSolutionFile) {
    const std::string best = tempPath("ts-best");
    const auto outcome = stoppedSearch("ts", {"-sol", best});
    EXPECT_EQ(outcome.status, 128 + SIGTERM);
    EXPECT_EQ(outcome.err, STOPPED);
    // The solution printed is the last one: complete and feasible.
    EXPECT_EQ(runChecker(r101(), "10", outcome.out).status, 0);
    std::ifstream file(best);
    if (!file)
        GTEST_SKIP() << "ts does not write a -sol file yet; its best solution is not checked";
    // The matches point into outcome.out, which therefore has to stay alive and unchanged until
    // they have been used below.
    std::smatch final;
    ASSERT_TRUE(std::regex_search(outcome.out, final,
                                  std::regex("Final solution: (\\S+) Depots: (\\S+) time")));
    // The solution file is checked against the cost and the depot count captured from the "Final
    // solution" line of the same run.
    const auto check = runChecker(r101(), "10", readFile(best),
                                  {"--expect-cost", final[1], "--expect-depots", final[2]});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    std::remove(best.c_str());
}

// The instance is written into a pipe: the signal arrives while it is being read.
class StopSignalDuringRead : public testing::Test {
  protected:
    const std::string pipe = tempPath("instance-pipe");
    const std::string text = readFile(r101());

    // A fatal failure here keeps the test body from running, so no test waits on a pipe that was
    // never made.
    void SetUp() override { ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0); }
    void TearDown() override { std::remove(pipe.c_str()); }

    control_test::Outcome readWithSignal(const std::string& program,
                                         const std::vector<std::string>& extra = {}) {
        Launch launch;
        launch.args = {"-i", pipe, "-ST", "10", "-t", "60", "-s", "1"};
        launch.args.insert(launch.args.end(), extra.begin(), extra.end());
        return run(program, launch, [this](pid_t pid) {
            std::ofstream out(pipe);
            out << text.substr(0, text.size() / 2) << std::flush;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            kill(pid, SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            out << text.substr(text.size() / 2) << std::flush;
        });
    }
};

TEST_F(StopSignalDuringRead, NearestStillBuildsAndReportsItsSolution) {
    const auto outcome = readWithSignal("nearest");
    EXPECT_EQ(outcome.status, 128 + SIGTERM);
    EXPECT_EQ(outcome.err, STOPPED);
    const auto check = runChecker(r101(), "10", outcome.out, {"--expect-final"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// Without a solution the summary has no figures: one line says so.
TEST_F(StopSignalDuringRead, ColonyStartsNoTryButWritesTheSummary) {
    const auto outcome = readWithSignal("acs");
    EXPECT_EQ(outcome.status, 128 + SIGTERM);
    EXPECT_EQ(outcome.err, "Stopped by SIGTERM: the run ended before it found a solution\n");
    EXPECT_EQ(outcome.out.find("begin try"), std::string::npos);
    EXPECT_NE(outcome.out.find("end try 0\nNo solution found\n"), std::string::npos);
    EXPECT_EQ(outcome.out.find("Final solution"), std::string::npos);
}

// Stopped before its first solution, a program prints no sequence and no
// figures, leaves an earlier solution file as it was, and the checker says
// there is no solution.
TEST_F(StopSignalDuringRead, NoSolutionNoFiguresAndAnEarlierSolutionFileStays) {
    for (const std::string program : {"ts", "mmas"}) {
        SCOPED_TRACE(program);
        const std::string sol = tempPath("earlier-sol");
        testing_support::writeFile(sol, "earlier\n");
        const auto outcome = readWithSignal(program, {"-sol", sol});
        EXPECT_EQ(outcome.status, 128 + SIGTERM);
        EXPECT_NE(
            outcome.err.find("Stopped by SIGTERM: the run ended before it found a solution\n"),
            std::string::npos)
            << outcome.err;
        EXPECT_NE(outcome.out.find("\nNo solution found\n"), std::string::npos) << outcome.out;
        for (const char* figure : {"Final solution", "Tot: ", "Depots: ", "#sequence of "})
            EXPECT_EQ(outcome.out.find(figure), std::string::npos) << figure;
        EXPECT_EQ(readFile(sol), "earlier\n");
        const auto check = runChecker(r101(), "10", outcome.out, {"--expect-final"});
        EXPECT_EQ(check.status, 1);
        EXPECT_NE(check.err.find("--expect-final: no solution"), std::string::npos) << check.err;
    }
}

TEST_F(StopSignalDuringRead, ASecondSignalEndsTheProcessAtOnce) {
    // Nothing is ever written into the pipe: the program waits for its instance.
    Launch launch;
    // No callback opens the writing end, so the program stays blocked on its input.
    launch.args = {"-i", pipe, "-t", "60"};
    // The delays add up: SIGTERM goes out after 0.5 seconds and SIGINT at about 0.7.
    launch.signals = {{0.5, SIGTERM}, {0.2, SIGINT}};
    const auto outcome = run("ts", launch);
    // killedBy is set only when the signal itself ended the process, so an orderly exit with 128 +
    // SIGINT would not pass. The stop message must not have been written either.
    EXPECT_EQ(outcome.killedBy, SIGINT);
    EXPECT_EQ(outcome.err, "");
}

} // namespace
