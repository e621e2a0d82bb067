/*
 * Checks how a Control_ts built from command line options holds and prints its tabu parameters.
 * Each block case builds one through makeParameters, reads its output file back and compares the
 * end with the expected text, while a separate test asks the getters. The second list length
 * parameter has no input of its own: it follows as 1 minus the first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "TsFixtures.h"

namespace {

using ts_testing::makeParameters;

struct BlockCase {
    const char* name;
    std::vector<std::string> options;
    const char* block; // the four value lines of the tabu block
};

// Odd input is part of the contract here. A p1 of 1.25 is not limited and gives 1 - 1.25 = -0.25,
// -p2 is accepted but leaves 0.2 standing, "often" reads as 0, and "1e-3x" reads as 0.001 because
// the leading number counts.
const BlockCase BLOCK_CASES[] = {
    {"defaults",
     {},
     "Probability for non tabu solutions 0.8\nProbability for tabu solutions 0.3\n"
     "First parameter for tabu list length 0.8\nSecond parameter for tabu list length 0.2\n"},
    {"p1Half",
     {"-p1", "0.5"},
     "Probability for non tabu solutions 0.8\nProbability for tabu solutions 0.3\n"
     "First parameter for tabu list length 0.5\nSecond parameter for tabu list length 0.5\n"},
    {"p1AboveOne",
     {"-p1", "1.25"},
     "Probability for non tabu solutions 0.8\nProbability for tabu solutions 0.3\n"
     "First parameter for tabu list length 1.25\nSecond parameter for tabu list length -0.25\n"},
    {"p2HasNoOption",
     {"-p2", "0.9"},
     "Probability for non tabu solutions 0.8\nProbability for tabu solutions 0.3\n"
     "First parameter for tabu list length 0.8\nSecond parameter for tabu list length 0.2\n"},
    {"probabilitiesZero",
     {"-pnt", "0", "-pt", "0"},
     "Probability for non tabu solutions 0\nProbability for tabu solutions 0\n"
     "First parameter for tabu list length 0.8\nSecond parameter for tabu list length 0.2\n"},
    {"notANumberIsZero",
     {"-pnt", "often", "-pt", "1e-3x"},
     "Probability for non tabu solutions 0\nProbability for tabu solutions 0.001\n"
     "First parameter for tabu list length 0.8\nSecond parameter for tabu list length 0.2\n"},
};

class TsParameterBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(TsParameterBlock, FollowsTheCommonBlock) {
    const BlockCase& c = GetParam();
    ts_testing::Parameters p = makeParameters("ts/six.txt", c.options);
    const std::string out = p.output();
    std::remove(p.outPath.c_str());
    // The tail begins with the last line of the common block, so a match also shows that the tabu
    // block follows it directly and ends the output.
    const std::string tail =
        "Use of Random Swap Local Search\t0\n\n\nTS Specific Parameters:\n" + std::string(c.block);
    // With a shorter output the subtraction below would wrap around and substr would throw.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

INSTANTIATE_TEST_SUITE_P(Ts, TsParameterBlock, ::testing::ValuesIn(BLOCK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TsParameters, GettersHoldTheValues) {
    ts_testing::Parameters p =
        makeParameters("ts/six.txt", {"-pnt", "0.6", "-pt", "0.1", "-p1", "0.7"});
    std::remove(p.outPath.c_str());
    EXPECT_EQ(p.control->getPNT(), 0.6);
    EXPECT_EQ(p.control->getPT(), 0.1);
    EXPECT_EQ(p.control->getP1(), 0.7);
    // The comparison is exact, and 1.0 - 0.7 in doubles is not the same value as the literal 0.3.
    EXPECT_EQ(p.control->getP2(), 1.0 - 0.7);
}

} // namespace
