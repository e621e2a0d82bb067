/*
 * Checks how a Control turns a command line into settings, which block it echoes, and how it ends
 * the process on bad input or exhausted memory. Most tests build their words with withStreams,
 * query a ControlProbe, and compare the output file with the text from block. Cases in which the
 * process ends, or in which standard output is examined, run in a forked child through runInChild.
 * The comparisons are exact, so a change to a label, a default or the number formatting shows up
 * here.
 */
#include <cfloat>
#include <climits>
#include <ctime>
#include <filesystem>
#include <limits>
#include <new>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "ControlProbe.h"
#include "TestSupport.h"

namespace {

using foundation_test::CommandLine;
using foundation_test::ControlProbe;
using foundation_test::runInChild;
using testing_support::fixturePath;
using testing_support::readFile;
using testing_support::tempPath;

// Follows the command name directly in the usage message, hence the leading blank; the comparison
// is byte for byte, including the final newline.
const std::string USAGE_OPTIONS =
    " -i InputFile [-o OutputFile] [-n NumberOfTries] [-s RandomSeed] [-t TimeLimit]"
    " [-c1 FirstCoeffNN] [-c2 SecondCoeffNN] [-c3 ThirdCoeffNN] [-ls NumberOfSwaps]"
    " [-r RandomSwap] [-ST ServiceTime] [-d NumberOfDepots] [-sol SolutionFile]"
    " [-v Statistics] [-maxduration Minutes]\n";

// The common block for the given echoed values, in order: tries, seed, time limit,
// c1, c2, c3, service time, swaps, random swap.
std::string block(const std::string& input, const std::vector<std::string>& values) {
    // Position ties a label to its value: values[k] is printed after labels[k], so values may hold
    // at most nine entries and must keep this order. A seed of 7 as the second value gives the
    // line "Seed", a tab, "7".
    const char* labels[] = {"Number of tries",
                            "Seed",
                            "Time limit",
                            "First Coefficient Nearest Neighbor",
                            "Second Coefficient Nearest Neighbor",
                            "Third Coefficient Nearest Neighbor",
                            "Service Time (minutes)",
                            "Number Of Swaps tryed",
                            "Use of Random Swap Local Search"};
    std::string text = "\nParameter-settings:\n\nInput file\t" + input + " \n";
    for (std::size_t k = 0; k < values.size(); k++)
        text += std::string(labels[k]) + "\t" + values[k] + "\n";
    return text + "\n";
}

// In the order block expects; only the seed varies, because without "-s" it depends on the clock.
std::vector<std::string> defaultsWithSeed(const std::string& seed) {
    return {"1", seed, "10", "0.5", "0.25", "0.25", "5", "20", "0"};
}

// A control reading the expansion fixture and writing to a fresh temporary file.
class FoundationControl : public testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so these paths are worked out anew
    // every time.
    const std::string input = fixturePath("foundation/expansion.txt");
    const std::string output = tempPath("control-out");

    // Tests that never create the file come through here too; remove then merely fails and its
    // result is ignored.
    void TearDown() override { std::remove(output.c_str()); }

    // The options come after the fixture's own "-i" and "-o", so a test can override either one by
    // naming it again.
    std::vector<std::string> withStreams(std::vector<std::string> options) const {
        std::vector<std::string> words = {"prog", "-i", input, "-o", output};
        words.insert(words.end(), options.begin(), options.end());
        return words;
    }
};

TEST_F(FoundationControl, MalformedCommandLinesEndWithUsage) {
    const std::string parse = "Parse error: Number of command line parameters incorrect\n";
    const std::string missing = "Error: No input file given (-i InputFile is required), exiting\n";
    // A name without its value is reported before a missing "-i": the fourth case has both faults
    // and expects the parse message.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"prog"}, missing}, // no arguments: the one that is required is named
        {{"prog", "-i"}, parse},
        {{"prog", "-i", input, "-o"}, parse},
        {{"./bin/prog", "-t", "5", "-n"}, parse},
        {{"prog", "-o", output}, missing},
        {{"./bin/prog", "-t", "5"}, missing},
    };
    for (const auto& [words, message] : cases) {
        // The init capture gives the lambda an ordinary reference, since a structured binding
        // cannot be captured directly before C++20. The child is needed because the constructor
        // ends the process with status 1.
        const auto run = runInChild([&words = words] {
            CommandLine line(words);
            Control control(line.argc(), line.argv());
        });
        EXPECT_EQ(run.status, 1) << words.size() << " words";
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, message + "Usage:\n" + words[0] + USAGE_OPTIONS);
    }
    EXPECT_FALSE(std::filesystem::exists(output)); // "-o" without "-i" creates nothing
}

TEST_F(FoundationControl, DefaultsAndTheirBlock) {
    CommandLine line(withStreams({"-s", "7"}));
    {
        // The inner scope destroys the control before the file is read back, so the comparison
        // does not depend on when the stream is flushed. The later tests with such a scope rely on
        // the same order.
        ControlProbe control(line);
        EXPECT_EQ(control.getNumberOfTries(), 1);
        EXPECT_EQ(control.getSeed(), 7);
        EXPECT_EQ(control.getTimeLimit(), 10);
        EXPECT_EQ(control.getC1(), 0.5);
        EXPECT_EQ(control.getC2(), 0.25);
        EXPECT_EQ(control.getC3(), 0.25);
        EXPECT_EQ(control.getCC1(), 0.5);
        EXPECT_EQ(control.getCC2(), 0.25);
        EXPECT_EQ(control.getCC3(), 0.25);
        EXPECT_EQ(control.getService(), 5);
        EXPECT_EQ(control.getLs(), 20);
        EXPECT_EQ(control.getRandom(), 0);
        // The number of depots and the three CC coefficients are checked through their getters
        // only; the echoed block has no line for them.
        EXPECT_EQ(control.getDepots(), 5);
        EXPECT_EQ(control.tryNumber(), 0);
        EXPECT_EQ(control.getIterations(), 0);
    }
    EXPECT_EQ(readFile(output), block(input, defaultsWithSeed("7")));
}

TEST_F(FoundationControl, EveryCommonOptionReachesItsMemberAndTheBlock) {
    // The CC values differ from the C values, so a mix-up between the two sets would show. "2.5e1"
    // is echoed as 25, and "-42" is taken as the value of "-s" despite its leading dash.
    CommandLine line(
        withStreams({"-n",   "3",   "-r",    "1",   "-ST",  "10",   "-d",  "7",   "-ls",
                     "15",   "-t",  "2.5e1", "-c1", "0.7",  "-c2",  "0.2", "-c3", "0.1",
                     "-cc1", "0.6", "-cc2",  "0.3", "-cc3", "0.05", "-s",  "-42"}));
    {
        ControlProbe control(line);
        EXPECT_EQ(control.getNumberOfTries(), 3);
        EXPECT_EQ(control.getRandom(), 1);
        EXPECT_EQ(control.getService(), 10);
        EXPECT_EQ(control.getDepots(), 7);
        EXPECT_EQ(control.getLs(), 15);
        EXPECT_EQ(control.getTimeLimit(), 25);
        EXPECT_EQ(control.getCC1(), 0.6);
        EXPECT_EQ(control.getCC2(), 0.3);
        EXPECT_EQ(control.getCC3(), 0.05);
        EXPECT_EQ(control.getSeed(), -42);
    }
    EXPECT_EQ(readFile(output),
              block(input, {"3", "-42", "25", "0.7", "0.2", "0.1", "10", "15", "1"}));
}

TEST_F(FoundationControl, WithoutOutputFileTheBlockGoesToStandardOutput) {
    const auto run = runInChild([this] {
        // The words are spelled out because withStreams would add "-o" and send the block to the
        // file.
        CommandLine line({"prog", "-i", input, "-s", "7"});
        Control control(line.argc(), line.argv());
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, block(input, defaultsWithSeed("7")));
    EXPECT_EQ(run.err, "");
}

TEST_F(FoundationControl, LastValueOfARepeatedNameWins) {
    const std::string second = fixturePath("foundation/spacing.txt");
    // Three "-i" values arrive here: the fixture's input, "missing.txt" and the second file. An
    // overridden value must not be opened or reported, and both the stream and the echoed name
    // must belong to the last one.
    CommandLine line(
        withStreams({"-i", "missing.txt", "-s", "1", "-t", "5", "-i", second, "-t", "7"}));
    {
        ControlProbe control(line);
        EXPECT_EQ(control.getTimeLimit(), 7);
        EXPECT_EQ(control.getInputFileName(), second);
        int records = 0;
        control.getInputStream() >> records;
        EXPECT_EQ(records, 6); // the header of the second file
    }
    EXPECT_EQ(readFile(output),
              block(second, {"1", "1", "7", "0.5", "0.25", "0.25", "5", "20", "0"}));
}

TEST_F(FoundationControl, TheInstanceFileIsClosedOnceOutputStarts) {
    CommandLine line(withStreams({"-s", "1"}));
    ControlProbe control(line);
    int records = 0;
    control.startOutput(); // the instance has been read
    // No record was read before startOutput, so the extraction fails because the stream is closed
    // and not because the data ran out.
    EXPECT_FALSE(control.getInputStream() >> records);
}

TEST_F(FoundationControl, UnreadNamesAreStoredWithoutEffect) {
    // Words are paired by position, not by their dash: "x" becomes a name and "-y" its value.
    // Names are case-sensitive, so "-st" leaves the service time at its default of 5.
    CommandLine line(withStreams({"-s", "3", "-st", "9", "-alpha", "0.1", "x", "-y"}));
    {
        ControlProbe control(line);
        EXPECT_TRUE(control.parameterExists("-st"));
        EXPECT_FALSE(control.parameterExists("-ST"));
        EXPECT_EQ(control.getService(), 5);
        EXPECT_EQ(control.getStringParameter("x"), "-y");
        EXPECT_EQ(control.getDoubleParameter("-alpha"), 0.1);
        EXPECT_FALSE(control.parameterExists("-beta"));
        EXPECT_EQ(control.getIntParameter("-beta"), 0);
        EXPECT_EQ(control.getDoubleParameter("-beta"), 0.0);
        EXPECT_EQ(control.getStringParameter("-beta"), "");
    }
    EXPECT_EQ(readFile(output), block(input, defaultsWithSeed("3")));
}

TEST_F(FoundationControl, NonNumericValuesGiveZero) {
    // A number at the start of a value counts and the rest is dropped, so "12.5min" gives 12.5,
    // while "abc" gives 0 tries and triesLeft is false from the start.
    CommandLine line(withStreams({"-n", "abc", "-ST", "xyz", "-s", "seed", "-t", "12.5min"}));
    ControlProbe control(line);
    EXPECT_EQ(control.getNumberOfTries(), 0);
    EXPECT_FALSE(control.triesLeft());
    EXPECT_EQ(control.getService(), 0);
    EXPECT_EQ(control.getSeed(), 0);
    EXPECT_EQ(control.getTimeLimit(), 12.5);
}

// The two results are derived separately from the text, not from each other: "2.5e1" is 2 as an
// int, where reading stops at the point, but 25 as a double.
struct Conversion {
    const char* text; // the value as typed
    int asInt;        // what atoi gives, saturated at the int limits
    double asDouble;  // what atof gives, saturated at the double limits
};

TEST_F(FoundationControl, ValuesConvertLikeAtoiAndAtofWithSaturation) {
    const Conversion cases[] = {
        {"42", 42, 42},
        {"  -17", -17, -17},
        {"\t+8", 8, 8},
        {"12abc", 12, 12},
        {"abc", 0, 0},
        {"", 0, 0},
        {"3.9", 3, 3.9},
        {"-3.9", -3, -3.9},
        {"2.5e1", 2, 25},
        {".5", 0, 0.5},
        {"1e3x", 1, 1000},
        {"0x1A", 0, 26},
        {"2147483647", INT_MAX, 2147483647.0},
        {"-2147483648", INT_MIN, -2147483648.0},
        {"2147483648", INT_MAX, 2147483648.0},
        {"-2147483649", INT_MIN, -2147483649.0},
        {"99999999999999999999999", INT_MAX, 1e23},
        {"-99999999999999999999999", INT_MIN, -1e23},
        {"1e999", 1, DBL_MAX},
        {"-1e999", -1, -DBL_MAX},
    };
    // Each text gets a numbered name of its own, "-v0", "-v1" and so on, so a single control holds
    // all cases and none overrides another.
    std::vector<std::string> options;
    for (std::size_t k = 0; k < std::size(cases); k++) {
        options.push_back("-v" + std::to_string(k));
        options.push_back(cases[k].text);
    }
    CommandLine line(withStreams(options));
    ControlProbe control(line);
    for (std::size_t k = 0; k < std::size(cases); k++) {
        const std::string name = "-v" + std::to_string(k);
        EXPECT_EQ(control.getStringParameter(name), cases[k].text);
        EXPECT_EQ(control.getIntParameter(name), cases[k].asInt) << '"' << cases[k].text << '"';
        EXPECT_EQ(control.getDoubleParameter(name), cases[k].asDouble)
            << '"' << cases[k].text << '"';
    }
}

TEST_F(FoundationControl, SaturatedOptionsAreEchoed) {
    // Each value lies beyond its type's range: 5000000000 exceeds the int maximum 2147483647, and
    // 1e400 the double maximum, which a stream prints with its default six digits as 1.79769e+308.
    CommandLine line(withStreams({"-n", "5000000000", "-s", "-9999999999", "-t", "1e400"}));
    {
        ControlProbe control(line);
        EXPECT_EQ(control.getNumberOfTries(), INT_MAX);
        EXPECT_EQ(control.getSeed(), INT_MIN);
        EXPECT_EQ(control.getTimeLimit(), DBL_MAX);
    }
    EXPECT_EQ(readFile(output), block(input, {"2147483647", "-2147483648", "1.79769e+308", "0.5",
                                              "0.25", "0.25", "5", "20", "0"}));
}

TEST_F(FoundationControl, SeedDefaultsToTheCalendarTime) {
    CommandLine line(withStreams({}));
    // The clock may tick during construction, so the seed is bracketed between two readings
    // instead of compared with one.
    const std::time_t before = std::time(nullptr);
    ControlProbe control(line);
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(control.getSeed(), before);
    EXPECT_LE(control.getSeed(), after);
}

TEST_F(FoundationControl, FailedAllocationEndsWithOneLineAndStatus2) {
#if defined(__SANITIZE_ADDRESS__) // gcc
    GTEST_SKIP() << "AddressSanitizer reports failed allocations itself";
#elif defined(__has_feature) // clang
#if __has_feature(address_sanitizer)
    // This test is nested and not joined to the #elif with &&, because a compiler without
    // __has_feature could not parse the call.
    GTEST_SKIP() << "AddressSanitizer reports failed allocations itself";
#endif
#endif
    const auto run = runInChild([this] {
        CommandLine line(withStreams({"-s", "1"}));
        Control control(line.argc(), line.argv());
        // Half the range of size_t is more than any allocator can provide, so this fails on every
        // machine. The volatile pointer keeps the compiler from dropping the new and delete pair.
        // Were the allocation to succeed, the body would return and the child would yield status 0
        // instead of 2.
        volatile void* block = ::operator new(std::numeric_limits<std::size_t>::max() / 2);
        ::operator delete(const_cast<void*>(block));
    });
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Error: out of memory (the instance is too large for this machine)\n");
}

} // namespace
