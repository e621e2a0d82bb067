// Bad command lines and unreadable or malformed input: one line on standard
// error, nothing on standard output, status 2.
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace testing_support;

namespace {

struct InputCase {
    // Used unchanged as the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> args; // "@input" stands for a file holding input
    // Written to a file for every case, even when no argument refers to it.
    const char* input;
    const char* message; // first line of standard error
};

// Has to stand before CASES: objects of one source file are initialized in the order of their
// definitions, and the table copies this string.
const std::string RULES = fixturePath("tools/rules.txt");

const InputCase CASES[] = {
    {"NoInstance", {"-f", "@input"}, "0 1", "check_solution: no instance file given (-i INSTANCE)"},
    {"UnknownOption", {"-i", RULES, "-x", "1"}, "", "check_solution: unknown option '-x'"},
    {"OptionWithoutValue", {"-i", RULES, "-f"}, "", "check_solution: option -f needs a value"},
    {"ServiceNotANumber",
     {"-i", RULES, "-ST", "ten"},
     "",
     "check_solution: -ST needs a number of minutes, not 'ten'"},
    {"UnreadableInstance",
     {"-i", "/nonexistent/instance.txt", "-f", "@input"},
     "0 1",
     "Error: instance file '/nonexistent/instance.txt': cannot open or read the file"},
    {"UnreadableSolution",
     {"-i", RULES, "-f", "/nonexistent/solution.txt"},
     "",
     "check_solution: cannot read the solution file '/nonexistent/solution.txt'"},
    {"NotANodeNumber",
     {"-i", RULES, "-f", "@input"},
     "0 1 5\n0 x 4\n",
     "check_solution: line 2: 'x' is not a node number (and the input has no \"#sequence of\" "
     "header)"},
    {"EmptyInput",
     {"-i", RULES, "-f", "@input"},
     " \n",
     "check_solution: the input holds no node numbers"},
    {"HeaderWithoutSequence",
     {"-i", RULES, "-f", "@input"},
     "#sequence of 7 customers and 4 depots:\n",
     "check_solution: line 2: no sequence after the \"#sequence of\" header"},
    {"MalformedHeader",
     {"-i", RULES, "-f", "@input"},
     "#sequence of many customers and 4 depots:\n0 1 \n",
     "check_solution: line 1: malformed header, expected \"#sequence of N customers and K "
     "depots:\""},
    {"TabulatedForm",
     {"-i", RULES, "-f", "@input"},
     "#sequence of 7 customers and 4 depots:\n0\t0\n1\t0\n",
     "check_solution: line 2: expected the one-line sequence after the header (tabulated forms "
     "are not read)"},
    {"ExpectFinalWithoutFinalLine",
     {"-i", RULES, "-f", "@input", "--expect-final"},
     "0 1 5 0 2 4 0 3 0 6",
     "check_solution: --expect-final: the input has no \"Final solution:\" line"},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolsCheckSolutionInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(ToolsCheckSolutionInput, RefusedWithOneLine) {
    // Calls runProgram directly, because runChecker always supplies -i, -ST and -f, and several
    // cases are about leaving one out or giving it a bad value.
    const InputCase& c = GetParam();
    const std::string path = tempPath("check-input");
    writeFile(path, c.input);
    // The parameter is const and the path is known only now, so the placeholder is replaced in a
    // copy.
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (a == "@input")
            a = path;
    const RunResult run = runProgram("check_solution", args);
    std::remove(path.c_str());
    // Must be an ASSERT: with empty standard error, lines returns an empty vector and the [0]
    // below would read past its end.
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(lines(run.err)[0], c.message);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);
}

// The generator reads the name field, so a failing case can be picked by name with a test filter.
INSTANTIATE_TEST_SUITE_P(Cases, ToolsCheckSolutionInput, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolsCheckSolutionHelp, PrintsUsageAndSucceeds) {
    const RunResult run = runProgram("check_solution", {"--help"});
    // Searching backwards from position 0 can match only there, so this tests that the output
    // begins with the usage text; npos would differ from 0.
    EXPECT_EQ(run.out.rfind("Usage: ", 0), 0u);
    // Help succeeds without an instance, whereas the NoInstance case above ends with status 2.
    EXPECT_EQ(run.status, 0);
}

} // namespace
