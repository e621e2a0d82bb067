// The output of nearest, fed whole to the checker: feasible, complete and the
// recomputed cost equal to the "Final solution:" figure.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <regex>

using namespace testing_support;

namespace {

struct NearestCase {
    const char* name;
    std::string instance;
    const char* service;
};

const NearestCase CASES[] = {
    {"R101", examplePath("R101.txt"), "10"},
    {"C101", examplePath("C101.txt"), "90"},
    {"RC101", examplePath("RC101.txt"), "10"},
    {"MultiVisit", fixturePath("tools/visits.txt"), "10"},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const NearestCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolsCheckSolutionNearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(ToolsCheckSolutionNearest, OutputIsFeasibleAtTheReportedCost) {
    const NearestCase& c = GetParam();
    const RunResult nearest = runProgram("nearest", {"-i", c.instance, "-ST", c.service});
    ASSERT_EQ(nearest.status, 0) << nearest.err;
    std::smatch final_;
    ASSERT_TRUE(std::regex_search(nearest.out, final_,
                                  std::regex("Final solution: (\\S+) Depots: (\\S+) time:")));

    const RunResult check = runChecker(c.instance, c.service, nearest.out, {"--expect-final"});
    EXPECT_EQ(withoutLines(check.out, "distance: "),
              "cost: " + final_[1].str() + "\ndepots: " + final_[2].str() + "\nfeasible\n");
    EXPECT_EQ(check.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Instances, ToolsCheckSolutionNearest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
