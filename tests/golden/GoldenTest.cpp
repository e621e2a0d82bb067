// Golden runs: each case of cases.txt runs a program under the virtual CPU clock,
// which makes the whole output (CPU-time figures and the points where CPU time
// decides included) a function of seed, instance, options and clock step; the
// output must equal the stored file byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "TestSupport.h"

using namespace testing_support;

namespace {

struct GoldenCase {
    std::string name;
    std::string step;
    std::string program;
    std::vector<std::string> args;
};

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<GoldenCase> loadCases() {
    std::vector<GoldenCase> cases;
    std::ifstream in(std::string(GOLDEN_DIR) + "/cases.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (trim(line).empty() || trim(line)[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, step, program, args;
        std::getline(fields, name, '|');
        std::getline(fields, step, '|');
        std::getline(fields, program, '|');
        std::getline(fields, args);
        GoldenCase c{trim(name), trim(step), trim(program), {}};
        std::istringstream words(args);
        for (std::string w; words >> w;)
            c.args.push_back(w);
        cases.push_back(c);
    }
    return cases;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {
  protected:
    // The cases name their files from the project root, as they are echoed.
    static void SetUpTestSuite() { ASSERT_EQ(chdir(PROJECT_DIR), 0); }
};

TEST_P(Golden, OutputEqualsTheStoredRun) {
    const GoldenCase& c = GetParam();
    setenv("TEST_CPU_CLOCK_STEP", c.step.c_str(), 1);
    const RunResult run = runProgram(c.program, c.args);
    unsetenv("TEST_CPU_CLOCK_STEP");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string expected = readFile(std::string(GOLDEN_DIR) + "/expected/" + c.name + ".out");
    ASSERT_FALSE(expected.empty()) << "no stored output for " << c.name;
    const std::vector<std::string> want = lines(expected);
    const std::vector<std::string> got = lines(run.out);
    for (std::size_t k = 0; k < want.size() && k < got.size(); k++)
        ASSERT_EQ(got[k], want[k]) << c.name << ": first difference at line " << k + 1;
    EXPECT_EQ(got.size(), want.size()) << c.name;
    EXPECT_EQ(run.out, expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Runs, Golden, ::testing::ValuesIn(loadCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
