// The run control and the instance reader as the nearest program shows them.
#include <filesystem>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

using testing_support::binPath;
using testing_support::examplePath;
using testing_support::fixturePath;
using testing_support::readFile;
using testing_support::runProgram;
using testing_support::tempPath;
using testing_support::writeFile;

// A lone "-i" has no value to pair with, so the run ends with status 1, whereas the refusals
// tested below end with status 2. The usage text is compared whole, so adding, removing or
// reordering an option in nearest means changing this string too. It repeats the program's path as
// it was started, hence binPath.
TEST(FoundationNearest, ParseErrorUsageHasNoDepotOption) {
    const auto run = runProgram("nearest", {"-i"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Parse error: Number of command line parameters incorrect\nUsage:\n" +
                           binPath("nearest") +
                           " -i InputFile [-o OutputFile] [-n NumberOfTries] [-s RandomSeed]"
                           " [-t TimeLimit] [-c1 FirstCoeffNN] [-c2 SecondCoeffNN]"
                           " [-c3 ThirdCoeffNN] [-ls NumberOfSwaps] [-r RandomSwap]"
                           " [-ST ServiceTime] [-sol SolutionFile] [-v Statistics]"
                           " [-maxduration Minutes]\n");
}

// A private copy of a small instance, so that a faulty run cannot harm the original.
class FoundationNearestOutput : public testing::Test {
  protected:
    const std::string instance = tempPath("instance");
    // Kept in memory for two uses: it fills the copy in SetUp, and it is what the copy must still
    // contain after a refused run.
    const std::string text = readFile(examplePath("multi-visit.txt"));

    void SetUp() override { writeFile(instance, text); }
    // Runs even when an expectation of the test has failed, so the copy does not stay behind.
    void TearDown() override { std::remove(instance.c_str()); }
};

// The missing parent directory makes creation fail for every user; a case built on file
// permissions would not fail when run as root.
TEST_F(FoundationNearestOutput, OutputFileThatCannotBeCreatedStopsTheRun) {
    const std::string output = "/nonexistent-directory/out.txt";
    const auto run = runProgram("nearest", {"-i", instance, "-o", output});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error: cannot create output file '" + output + "'\n");
}

TEST_F(FoundationNearestOutput, OutputFileNamingTheInputIsRefused) {
    const std::string directory = std::filesystem::path(instance).parent_path().string();
    const std::string name = std::filesystem::path(instance).filename().string();
    // Three spellings of one file. For an instance /tmp/a/f they are /tmp/a/f, /tmp/a/./f and
    // /tmp/a/../a/f, so comparing the two option values as strings would catch only the first.
    for (const std::string& output :
         {instance, directory + "/./" + name,
          directory + "/../" + std::filesystem::path(directory).filename().string() + "/" + name}) {
        const auto run = runProgram("nearest", {"-i", instance, "-o", output});
        EXPECT_EQ(run.status, 2) << output;
        EXPECT_EQ(run.out, "");
        // The message quotes the path as it was given, not a normalised form.
        EXPECT_EQ(run.err, "Error: output file '" + output +
                               "' is the input file; refusing to overwrite the instance\n");
        // Opening a file for writing normally empties it, so the status and message alone would
        // not show that the instance survived.
        EXPECT_EQ(readFile(instance), text);
    }
}

// /dev/full is a Linux device that opens normally and fails writes as if the disk were full. The
// error therefore cannot appear on opening, only once buffered output is flushed.
TEST_F(FoundationNearestOutput, FailedWritesAreReportedAtTheEnd) {
    const auto run = runProgram("nearest", {"-i", instance, "-o", "/dev/full", "-s", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "Error: writing the output file '/dev/full' failed; the results are incomplete\n");
}

struct Refusal {
    const char* fixture; // name under fixtures/foundation (one that does not exist, or "")
    // Must match to the letter, since it is compared together with the rest of the error line.
    const char* why;     // the reason given after the file name
};

TEST(FoundationNearestInstance, FaultyInstancesAreRefusedWithOneLine) {
    const Refusal cases[] = {
        {"missing.txt", "cannot open or read the file"},
        {"", "reading the file failed where the number of records R was expected"}, // a directory
        {"empty.txt", "the file ends where the number of records R was expected"},
        {"short.txt", "the file ends where the travel time from customer 1 to 2 was expected"},
        {"bad-number.txt",
         "cannot read the travel time from customer 1 to 2 (not a number in range)"},
        {"huge-demand.txt", "cannot read the demand of customer 1 (not a number in range)"},
        {"no-records.txt", "R, V and W must be at least 1 (read 0, 1, 1)"},
        {"no-vehicles.txt", "R, V and W must be at least 1 (read 2, 0, 1)"},
        {"no-windows.txt", "R, V and W must be at least 1 (read 2, 1, 0)"},
        {"record-number.txt",
         "record 1 is numbered 2; records must be numbered 0 to R - 1 in order"},
        {"depot-visits.txt", "the depot (record 0) must have a visit count of 0"},
        {"zero-visits.txt", "the visit count of customer 1 must be at least 1"},
        {"split-negative.txt",
         "customer 1 has 3 visits but only 1 window(s) in use to share among them"},
        // Every visit needs a window of its own: a short file cannot expand into a huge instance.
        {"too-many-visits.txt",
         "customer 1 has 2147483647 visits but only 0 window(s) in use to share among them"},
        {"visits-exceed-windows.txt",
         "customer 1 has 3 visits but only 2 window(s) in use to share among them"},
        {"demand-sum.txt", "the absolute demands of all visits add up to more than 2147483647, "
                           "the largest route load this program can hold"},
        {"vehicle-range.txt", "customer 1 requires vehicle 3, outside 0 to 2"},
        {"capacity-zero.txt", "the largest vehicle capacity must be positive"},
    };
    for (const Refusal& c : cases) {
        // An empty fixture name leaves the path ending in "foundation/", the directory itself.
        // That gets past opening and fails on the first read, hence a different reason from
        // missing.txt.
        const std::string path = fixturePath(std::string("foundation/") + c.fixture);
        // Without "-o" the parameter block goes to standard output, where the checks below look
        // for it.
        const auto run = runProgram("nearest", {"-i", path, "-s", "1"});
        EXPECT_EQ(run.status, 2) << c.fixture;
        // Equality on the whole error stream also rules out a second message after the first.
        EXPECT_EQ(run.err, "Error: instance file '" + path + "': " + c.why + "\n");
        // The parameter block is out; no try has begun.
        EXPECT_NE(run.out.find("Parameter-settings:"), std::string::npos) << c.fixture;
        EXPECT_EQ(run.out.find("begin try"), std::string::npos) << c.fixture;
    }
}

} // namespace
