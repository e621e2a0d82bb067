// Runs that once ended badly: a solution file onto the run's own output, a
// colony whose first iteration ignored the time limit, a file-size limit, a
// service time beyond the horizon, instances and colonies too large for the
// memory, and the route-duration limit given on the command line.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "TestSupport.h"

namespace {

using control_test::Launch;
using control_test::run;
using testing_support::binPath;
using testing_support::examplePath;
using testing_support::readFile;
using testing_support::runChecker;
using testing_support::runProgram;
using testing_support::runProgramWithStdout;
using testing_support::tempPath;
using testing_support::writeFile;

const std::vector<std::string> PROGRAMS = {"nearest", "ts", "acs", "mmas"};

std::string multiVisit() {
    return examplePath("multi-visit.txt");
}
std::string r101() {
    return examplePath("R101.txt");
}

// "-sol" naming the file standard output goes to is refused like "-o" would be:
// the run's output is not replaced by the solution block.
TEST(HardeningRun, SolutionFileOntoStandardOutputIsRefused) {
    for (const std::string& program : PROGRAMS) {
        const std::string out = tempPath("run-output");
        for (const std::string& target : {std::string("/dev/stdout"), out}) {
            SCOPED_TRACE(program + " -sol " + target);
            const auto result = runProgramWithStdout(
                program, {"-i", multiVisit(), "-s", "1", "-t", "0.2", "-sol", target}, out);
            EXPECT_EQ(result.status, 2);
            EXPECT_NE(result.err.find("is where standard output goes"), std::string::npos)
                << result.err;
            EXPECT_EQ(readFile(out).find("#sequence of "), std::string::npos);
        }
    }
}

// The stats line's figures: iterations and constructions of the try.
bool statsOf(const std::string& err, long long& iterations, long long& constructions) {
    std::smatch m;
    if (!std::regex_search(err, m,
                           std::regex("stats: try 1 iterations (\\d+) constructions (\\d+)")))
        return false;
    iterations = std::stoll(m[1]);
    constructions = std::stoll(m[2]);
    return true;
}

// A colony of one ant per node on 1200 customers: a whole iteration is 1201
// constructions of 1200 steps each, tens of CPU seconds (minutes under the
// sanitizers). With a limit of 2 s, which leaves time for the nearest-neighbour
// solution even in a sanitizer build, the first iteration is cut by the guard
// between and within constructions, and the try ends as at its time limit.
TEST(HardeningRun, FirstColonyIterationKeepsTheTimeLimit) {
    const std::string instance = tempPath("grid-1200");
    writeFile(instance, control_test::gridInstance(1200));
    for (const std::string program : {"acs", "mmas"}) {
        SCOPED_TRACE(program);
        const auto result = runProgram(program, {"-i", instance, "-ST", "10", "-s", "1", "-t", "2",
                                                 "-colonysize", "0", "-v", "1"});
        EXPECT_EQ(result.status, 0) << result.err;
        long long iterations = 0, constructions = 0;
        ASSERT_TRUE(statsOf(result.err, iterations, constructions)) << result.err;
        EXPECT_EQ(iterations, 1);
        EXPECT_LT(constructions, 1201);
        EXPECT_NE(result.out.find("ACS-TIME Solution: "), std::string::npos);
        const auto check = runChecker(instance, "10", result.out, {"--expect-final"});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
}

// Runs a program under "ulimit -f 1" (512 bytes), standard output and error
// into files; returns the exit status.
int runUnderFileLimit(const std::string& program, const std::vector<std::string>& args,
                      const std::string& out, const std::string& err) {
    std::string command = "ulimit -f 1 && exec '" + binPath(program) + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += " > '" + out + "' 2> '" + err + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A write past a file-size limit fails like any other write: the message and
// status 2, not death by SIGXFSZ; a solution file that cannot be written whole
// leaves the earlier one as it was.
TEST(HardeningRun, FileSizeLimitIsAFailedWrite) {
    const std::string instance = tempPath("grid-300");
    writeFile(instance, control_test::gridInstance(300));
    for (const std::string& program : PROGRAMS) {
        SCOPED_TRACE(program);
        const std::string out = tempPath("limited-out"), err = tempPath("limited-err");
        const std::string output = tempPath("limited-o");
        EXPECT_EQ(runUnderFileLimit(
                      program, {"-i", instance, "-ST", "10", "-s", "1", "-t", "0.2", "-o", output},
                      out, err),
                  2);
        EXPECT_NE(readFile(err).find("Error: writing the output file '" + output + "' failed"),
                  std::string::npos)
            << readFile(err);

        const std::string sol = tempPath("limited-sol");
        writeFile(sol, "earlier\n");
        EXPECT_EQ(runUnderFileLimit(program,
                                    {"-i", instance, "-ST", "10", "-s", "1", "-t", "0.2", "-o",
                                     "/dev/null", "-sol", sol},
                                    out, err),
                  2);
        EXPECT_NE(readFile(err).find("Error: writing the solution file '" + sol + "' failed"),
                  std::string::npos)
            << readFile(err);
        EXPECT_EQ(readFile(sol), "earlier\n");
        // No temporary file is left beside it.
        int beside = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(sol).parent_path()))
            beside += entry.path().filename().string().rfind(
                          std::filesystem::path(sol).filename().string() + ".", 0) == 0;
        EXPECT_EQ(beside, 0);
    }
}

// The solution file is written whole, with the mode the umask gives.
TEST(HardeningRun, SolutionFileIsReplacedWhole) {
    const std::string sol = tempPath("replaced-sol");
    writeFile(sol, "earlier\n");
    chmod(sol.c_str(), 0600);
    const auto result =
        runProgram("nearest", {"-i", multiVisit(), "-s", "1", "-o", "/dev/null", "-sol", sol});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readFile(sol).rfind("#sequence of 9 customers and ", 0), 0u) << readFile(sol);
    const mode_t mask = umask(0);
    umask(mask);
    struct stat file;
    ASSERT_EQ(stat(sol.c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0666 & ~mask);

    // Through a symbolic link the file it points at is replaced; the link stays.
    const std::string link = tempPath("sol-link");
    writeFile(sol, "earlier\n");
    ASSERT_EQ(symlink(sol.c_str(), link.c_str()), 0);
    ASSERT_EQ(
        runProgram("nearest", {"-i", multiVisit(), "-s", "1", "-o", "/dev/null", "-sol", link})
            .status,
        0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(sol).rfind("#sequence of 9 customers and ", 0), 0u);
}

// A run that cannot start, or finds nothing, creates no solution file.
TEST(HardeningRun, NoSolutionFileWithoutASolution) {
    for (const std::string& program : PROGRAMS) {
        SCOPED_TRACE(program);
        const std::string sol = tempPath("never-sol");
        const auto refused = runProgram(program, {"-i", tempPath("no-such-instance"), "-sol", sol});
        EXPECT_EQ(refused.status, 2);
        EXPECT_FALSE(std::filesystem::exists(sol));
    }
    const std::string sol = tempPath("never-sol");
    const auto none = runProgram("acs", {"-i", multiVisit(), "-n", "0", "-sol", sol});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("the solution file '" + sol + "' was not written"), std::string::npos)
        << none.err;
    EXPECT_FALSE(std::filesystem::exists(sol));
}

// A service time longer than the planning horizon (the depot's window, 7200
// minutes in the example) is refused naming -ST; a negative one is refused by
// the command line (see the refusal table of the command-line tests).
TEST(HardeningRun, ServiceLongerThanTheHorizonIsRefused) {
    for (const std::string& program : PROGRAMS) {
        SCOPED_TRACE(program);
        const std::string output = tempPath("horizon-o");
        const auto result =
            runProgram(program, {"-i", multiVisit(), "-ST", "1e308", "-t", "1", "-o", output});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "Error: -ST 1e308: a service time of 1e+308 minutes is longer than "
                              "the planning horizon of '" +
                                  multiVisit() + "' (7200 minutes)\n");
        EXPECT_FALSE(std::filesystem::exists(output)); // refused before the output is started
        // A service as long as the horizon is not refused for it.
        EXPECT_EQ(runProgram(program, {"-i", multiVisit(), "-ST", "7200", "-t", "0.01"})
                      .err.find("planning horizon"),
                  std::string::npos);
    }
}

// One customer with 20000 visits over 20000 windows: a file of 400 kB whose
// nodes need gigabytes. Refused at once, naming the file, under a limit of the
// address space (which AddressSanitizer cannot run under).
TEST(HardeningRun, InstanceTooLargeForTheMemoryIsRefusedBeforeAllocating) {
    if (control_test::underAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
    const int W = 20000;
    std::string text = "2 1 " + std::to_string(W) + "\n0 0 0 0 0 10000000";
    for (int w = 1; w < W; w++)
        text += " 0 0";
    text += "\n1 1 0 " + std::to_string(W);
    for (int w = 0; w < W; w++)
        text += " " + std::to_string(w * 400) + " " + std::to_string(w * 400 + 100);
    text += "\n0 10\n10 0\n100\n";
    const std::string instance = tempPath("many-windows");
    writeFile(instance, text);
    for (const std::string& program : PROGRAMS) {
        SCOPED_TRACE(program);
        Launch launch;
        launch.args = {"-i", instance, "-t", "1"};
        launch.addressSpace = 1LL << 30;
        const auto outcome = run(program, launch);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err.rfind("Error: instance file '" + instance +
                                        "': its 20001 nodes (20000 window pairs each) need about ",
                                    0),
                  0u)
            << outcome.err;
    }
}

// A colony size the instance cannot hold is refused naming -colonysize, before
// the output file is started.
TEST(HardeningRun, ColonyTooLargeForTheInstanceIsRefused) {
    if (control_test::underAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
    const std::string instance = tempPath("grid-300");
    writeFile(instance, control_test::gridInstance(300));
    for (const std::string program : {"acs", "mmas"}) {
        SCOPED_TRACE(program);
        const std::string output = tempPath("colony-o");
        Launch launch;
        launch.args = {"-i", instance, "-t", "1", "-colonysize", "200000", "-o", output};
        launch.addressSpace = 1LL << 30;
        const auto outcome = run(program, launch);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err.rfind("Error: -colonysize 200000: a colony of 200000 ants on the 301 "
                                    "nodes of '" +
                                        instance + "' needs about ",
                                    0),
                  0u)
            << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

// "-maxduration" replaces the derived limit (600 minutes on R101) in the
// programs and the checker.
TEST(HardeningRun, MaxDurationBoundsEveryRoute) {
    const auto plain = runProgram("nearest", {"-i", r101(), "-ST", "10", "-s", "1"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (const std::string& program : PROGRAMS) {
        SCOPED_TRACE(program);
        const auto bounded = runProgram(
            program, {"-i", r101(), "-ST", "10", "-s", "1", "-t", "0.3", "-maxduration", "120"});
        ASSERT_EQ(bounded.status, 0) << bounded.err;
        // ts prints its last solution, the others their best (the final figures).
        std::vector<std::string> extra = {"-maxduration", "120"};
        if (program != "ts")
            extra.push_back("--expect-final");
        const auto check = runChecker(r101(), "10", bounded.out, extra);
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        // Against the derived limit the same routes are within it as well.
        extra.erase(extra.begin(), extra.begin() + 2);
        EXPECT_EQ(runChecker(r101(), "10", bounded.out, extra).status, 0);
    }
    // The derived limit's solution has routes longer than 120 minutes.
    const auto strict =
        runChecker(r101(), "10", plain.out, {"--expect-final", "-maxduration", "120"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.out.find("above the limit 120"), std::string::npos) << strict.out;
}

} // namespace
