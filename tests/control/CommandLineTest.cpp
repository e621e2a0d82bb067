// What the programs say about a command line before they run: one warning per
// unknown name or misread value, an error for a value no run can use, and
// nothing at all for a well-formed line.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

using testing_support::examplePath;
using testing_support::runProgram;

// Cases name the programs they run by one of these lists or by a literal one.
const std::vector<std::string> ALL = {"nearest", "ts", "acs", "mmas"};
// The two programs that take the colony options. That is why "-colonysise" gets a suggestion here
// and a bare "unknown option" from nearest and ts.
const std::vector<std::string> COLONY = {"acs", "mmas"};

// The tail of a warning whose head, option and value, each case writes itself. For "-cc2 -2e7" a
// term of one minute already has the size 2e7, above 1e7. The newline belongs to it because
// standard error is compared whole.
const std::string LARGE = "every score term of a minute or more reaches the rule's limit of 1e7; "
                          "such candidates are never chosen\n";

// "args" needs at least two entries, since the test's trace reads args[0] and args[1]. "err" is
// matched for equality, so an extra, missing or reordered warning fails the case, and an empty
// "err" demands silence.
struct WarningCase {
    std::vector<std::string> programs; // where the case applies
    std::vector<std::string> args;     // appended to a quick run on a small instance
    std::string err;                   // the whole of standard error
};

// Where a line draws several warnings, their order in the string counts. A repeated unknown name
// is reported once: "-x 1 -x 2" gives one line. A misread number keeps the part that could be
// read, as 2 from "2.5" for the integer "-ls", or the nearest limit of its type, as -2147483648
// from "-99999999999".
std::vector<WarningCase> warningCases() {
    return {
        {COLONY,
         {"-colonysise", "20"},
         "Warning: -colonysise: unknown option (did you mean -colonysize?)\n"},
        {{"nearest", "ts"}, {"-colonysise", "20"}, "Warning: -colonysise: unknown option\n"},
        {ALL, {"-st", "9"}, "Warning: -st: unknown option (did you mean -ST?)\n"},
        {{"ts"}, {"-pnnt", "0.5"}, "Warning: -pnnt: unknown option (did you mean -pnt?)\n"},
        // Two names equally close: no guess.
        {{"ts"}, {"-p2", "0.9"}, "Warning: -p2: unknown option\n"},
        {{"nearest"}, {"-d", "3"}, "Warning: -d: unknown option\n"},
        {ALL, {"-x", "1", "-x", "2"}, "Warning: -x: unknown option\n"},
        {ALL,
         {"-t", "0.01s"},
         "Warning: -t 0.01s: trailing characters after the number (read as 0.01)\n"},
        {ALL,
         {"-ls", "2.5"},
         "Warning: -ls 2.5: trailing characters after the number (read as 2)\n"},
        {ALL,
         {"-s", "-99999999999"},
         "Warning: -s -99999999999: out of range (read as -2147483648)\n"},
        // ts builds with these coefficients only after its first iteration, which
        // takes the time of the quick run.
        {{"ts"},
         {"-cc1", "1e999"},
         "Warning: -cc1 1e999: out of range (read as 1.79769e+308)\n"
         "Warning: -cc1 1e999: " +
             LARGE},
        {{"ts"}, {"-cc2", "-2e7"}, "Warning: -cc2 -2e7: " + LARGE},
        {COLONY,
         {"-alpha", "2x", "-colonysise", "3"},
         "Warning: -alpha 2x: trailing characters after the number (read as 2)\n"
         "Warning: -colonysise: unknown option (did you mean -colonysize?)\n"},
        // Well formed: blanks around a number, exponents, signs, the other issues' options.
        {ALL, {"-t", " 0.01 ", "-ST", "1e1", "-s", "-5", "-v", "0", "-maxduration", "700"}, ""},
    };
}

std::vector<std::string> quickRun(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"-i", examplePath("multi-visit.txt"), "-t", "0.01", "-s", "1"};
    // The case's options come last on purpose: some repeat "-t" or "-s" from the base line, and
    // the tests count on the last occurrence deciding. With "-t abc" appended, the run must be
    // refused although "-t 0.01" stands before it.
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST(CommandLine, WarnsOnceForEachUnknownNameAndMisreadValueAndRunsUnchanged) {
    for (const WarningCase& c : warningCases())
        for (const std::string& program : c.programs) {
            SCOPED_TRACE(program + " " + c.args[0] + " " + c.args[1]);
            const auto run = runProgram(program, quickRun(c.args));
            // A warning does not change the exit status.
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, c.err);
            // The final line on standard output shows that the run went on to its end after
            // warning.
            EXPECT_NE(run.out.find("Final solution: "), std::string::npos);
        }
}

// The test builds the expected message from these parts and quotes the value as given, blanks
// included: "-t" with " 0 " must end in "(got ' 0 ')".
struct Refusal {
    std::vector<std::string> programs;
    std::string name, value, required;
};

TEST(CommandLine, ValuesNoRunCanUseAreRefusedBeforeAnythingIsWritten) {
    // The values lie at or just past the edge of the allowed range, or are no finite number at
    // all. "0s" and "abc" must draw the error alone, without a warning about how they were read,
    // because standard error is compared whole.
    const Refusal cases[] = {
        {ALL, "-ST", "nan", "a finite number of minutes, 0 or more"},
        {ALL, "-ST", "inf", "a finite number of minutes, 0 or more"},
        {ALL, "-ST", "-1", "a finite number of minutes, 0 or more"},
        {ALL, "-ST", "-2147483649", "a finite number of minutes, 0 or more"},
        {ALL, "-c1", "nan", "a finite number"},
        {ALL, "-cc3", "-inf", "a finite number"},
        // A try without time: refused rather than reported as a run without a solution.
        {ALL, "-t", "nan", "a positive number of seconds"},
        {ALL, "-t", "0", "a positive number of seconds"},
        {ALL, "-t", " 0 ", "a positive number of seconds"},
        {ALL, "-t", "-5", "a positive number of seconds"},
        {ALL, "-t", "abc", "a positive number of seconds"},
        {ALL, "-t", "", "a positive number of seconds"},
        {ALL, "-t", "0s", "a positive number of seconds"},
        {ALL, "-maxduration", "0", "a positive integer"},
        {ALL, "-maxduration", "-600", "a positive integer"},
        {COLONY, "-alpha", "nan", "a number"},
        {COLONY, "-NN", "0", "a positive integer"},
        {{"ts"}, "-p1", "NaN", "a number"},
    };
    for (const Refusal& c : cases)
        for (const std::string& program : c.programs) {
            SCOPED_TRACE(program + " " + c.name + " " + c.value);
            const auto run = runProgram(program, quickRun({c.name, c.value}));
            // Status 1 stands for a refused command line. Failures met later, such as an
            // unreadable instance or a failed write, end with 2 in the other tests.
            EXPECT_EQ(run.status, 1);
            // Not even the parameter block may have reached standard output.
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err,
                      "Error: " + c.name + " must be " + c.required + " (got '" + c.value + "')\n");
        }
}

TEST(CommandLine, AColonyThatCannotFitInMemoryIsRefused) {
    for (const std::string& program : COLONY) {
        // 2147483647 is the largest 32-bit integer, so it is read without a range warning and
        // reaches the memory check. At more than 512 bytes an ant, such a colony takes about 1 TiB
        // or more.
        const auto run = runProgram(program, quickRun({"-colonysize", "2147483647"}));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // The limit itself depends on the machine, so only the text before and after the number is
        // checked. A search by rfind from position 0 can match only at the start of the string.
        EXPECT_EQ(run.err.rfind("Error: -colonysize must be at most ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(" ants on this machine (an ant takes more than 512 bytes) "
                               "(got '2147483647')\n"),
                  std::string::npos)
            << run.err;
    }
}

// The command lines a user meets first: the README's and the bundled golden runs.
std::vector<std::vector<std::string>> documentedCommandLines() {
    std::vector<std::vector<std::string>> lines;
    // Splits at whitespace only, with no regard for quotes. Paths relative to the project get its
    // directory in front, so the commands work from whatever directory the test runs in.
    auto words = [](const std::string& text) {
        std::vector<std::string> result;
        std::istringstream in(text);
        std::string word;
        while (in >> word)
            result.push_back(word.rfind("examples/", 0) == 0 || word.rfind("tests/", 0) == 0
                                 ? std::string(PROJECT_DIR) + "/" + word
                                 : word);
        return result;
    };
    std::ifstream readme(std::string(PROJECT_DIR) + "/README.md");
    std::string line;
    while (std::getline(readme, line)) {
        const std::size_t at = line.find("build/bin/");
        if (at == std::string::npos)
            continue;
        // 10 is the length of "build/bin/", and the command ends before a pipe: "build/bin/ts -i
        // a.txt | head" gives "ts", "-i", "a.txt". Without a pipe the count becomes huge and
        // substr stops at the end of the line.
        std::vector<std::string> command = words(line.substr(at + 10, line.find('|') - at - 10));
        const std::string program = command.empty() ? "" : command[0];
        // Lines that run another binary, such as the checker, are passed over.
        if (program != "nearest" && program != "ts" && program != "acs" && program != "mmas")
            continue;
        lines.push_back(command);
    }
    std::ifstream cases(std::string(PROJECT_DIR) + "/tests/golden/cases.txt");
    while (std::getline(cases, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream in(line);
        std::string field;
        while (std::getline(in, field, '|'))
            fields.push_back(field);
        // The third field holds the program with its first arguments, the fourth the rest. at()
        // throws on a line with too few fields, so a malformed case fails the test instead of
        // dropping out unseen.
        std::vector<std::string> command = words(fields.at(2));
        const std::vector<std::string> args = words(fields.at(3));
        command.insert(command.end(), args.begin(), args.end());
        lines.push_back(command);
    }
    return lines;
}

TEST(CommandLine, DocumentedCommandLinesDrawNoWarning) {
    const auto commands = documentedCommandLines();
    // A file that cannot be opened adds no lines and raises no error, so without this check an
    // empty list would pass.
    ASSERT_GT(commands.size(), 20u);
    for (const auto& command : commands) {
        std::vector<std::string> args(command.begin() + 1, command.end());
        args.insert(args.end(), {"-t", "0.01"}); // the same line, cut short
        // args[1] exists even for a command without arguments, thanks to the "-t 0.01" just
        // appended.
        SCOPED_TRACE(command[0] + " " + args[1]);
        const auto run = runProgram(command[0], args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
    }
}

} // namespace
