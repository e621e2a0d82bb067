// The checker's figures beyond the rules: the travelled distance, the JSON
// report with its routes and visits, and --best, which holds a "-sol" file to
// the best result of the run's output.
#include <cstdio>

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace testing_support;

namespace {

struct DistanceCase {
    const char* name;
    const char* instance; // fixture under tools/
    const char* input;    // the sequence
    const char* distance; // expected "distance:" figure, by hand from the matrix
};

// rules.txt has an asymmetric matrix (0 to 5 is 300, 5 to 0 is 295); the cost
// adds service and waiting, the distance only the matrix entries.
const DistanceCase DISTANCES[] = {
    {"FourRoutes", "rules.txt", "0 1 5 0 2 4 0 3 0 6", "674.000000"},
    {"EachArcInItsDirection", "rules.txt", "0 6 0 5 1 0 2 4 0 3", "909.000000"},
    {"TwoVisitsOfOneCustomer", "visits.txt", "0 1 2 3 0 4", "30.000000"},
};

void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolsCheckSolutionDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(ToolsCheckSolutionDistance, SumsTheMatrixAlongTheRoutes) {
    const DistanceCase& c = GetParam();
    const RunResult run =
        runChecker(fixturePath(std::string("tools/") + c.instance), "10", c.input);
    EXPECT_NE(run.out.find(std::string("\ndistance: ") + c.distance + "\n"), std::string::npos)
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolsCheckSolutionDistance, ::testing::ValuesIn(DISTANCES),
                         [](const auto& info) { return std::string(info.param.name); });

// Customer 1 of visits.txt has two visits (nodes 1 and 4); the second route
// leaves late to start at its window 1500, on day 1.
TEST(ToolsCheckSolutionJson, OneObjectWithRoutesAndVisits) {
    const RunResult run =
        runChecker(fixturePath("tools/visits.txt"), "10", "0 1 2 3 0 4 9", {"--json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "{\"verdict\": \"rejected\",\n"
                       " \"violations\": [{\"rule\": \"range\", \"route\": 2, \"position\": 6, "
                       "\"node\": 9, \"detail\": \"not a node of the instance (0 to 4)\"}],\n"
                       " \"cost\": 70.000000,\n"
                       " \"distance\": 30.000000,\n"
                       " \"depots\": 2,\n"
                       " \"routes\": [{\"vehicle\": 0, \"load\": 30, \"duration\": 50.000000, "
                       "\"distance\": 20.000000,\n"
                       "     \"visits\": [{\"node\": 1, \"customer\": 1, \"arrival\": 5.000000, "
                       "\"start\": 5.000000, \"window\": 0, \"day\": 0},\n"
                       "      {\"node\": 2, \"customer\": 2, \"arrival\": 20.000000, \"start\": "
                       "20.000000, \"window\": 0, \"day\": 0},\n"
                       "      {\"node\": 3, \"customer\": 3, \"arrival\": 35.000000, \"start\": "
                       "35.000000, \"window\": 0, \"day\": 0}]},\n"
                       "  {\"vehicle\": 0, \"load\": 10, \"duration\": 20.000000, \"distance\": "
                       "10.000000,\n"
                       "     \"visits\": [{\"node\": 4, \"customer\": 1, \"arrival\": 1500.000000, "
                       "\"start\": 1500.000000, \"window\": 0, \"day\": 1}]}]}\n");
}

struct BestCase {
    const char* name;
    const char* runOutput; // the run's output, as far as --best reads it
    int status;            // expected exit status
    const char* finding;   // expected in the report (or on standard error)
};

// The solution file holds 0 1 5 0 2 4 0 3 0 6: cost 783, 4 routes.
const BestCase BESTS[] = {
    {"SingleTryUsesTheFinalLine",
     "begin try 1\nbest 790 depots 4 time 0.1\nbest 783.000000 depots 4 time 0.2\n"
     "end try 1\nFinal solution: 783.000000 Depots: 4 time: 0.2\n",
     0, "feasible"},
    {"EarlierTryWasBetter",
     "begin try 1\nbest 783 depots 4 time 0.1\nbegin try 2\nbest 800.000000 depots 4 time 0.1\n"
     "end try 2\nFinal solution: 800.000000 Depots: 4 time: 0.1\n",
     0, "feasible"},
    {"FewerRoutesInALaterTry",
     "begin try 1\nbest 783 depots 4 time 0.1\nbegin try 2\nbest 990.000000 depots 3 time 0.1\n"
     "end try 2\nFinal solution: 990.000000 Depots: 3 time: 0.1\n",
     1, "expected-depots: reported 3, recomputed 4"},
    {"FileIsNotTheBest",
     "begin try 1\nbest 790 depots 4 time 0.1\nbest 780.000000 depots 4 time 0.2\n"
     "end try 1\nFinal solution: 780.000000 Depots: 4 time: 0.2\n",
     1, "expected-cost: reported 780.000000, recomputed 783.000000"},
    {"RunWithoutABest", "begin try 1\nend try 1\n", 2, "no \"best \" line"},
};

void PrintTo(const BestCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolsCheckSolutionBest : public ::testing::TestWithParam<BestCase> {};

TEST_P(ToolsCheckSolutionBest, ComparesWithTheBestOfTheRun) {
    const BestCase& c = GetParam();
    const std::string output = tempPath("best-run");
    writeFile(output, c.runOutput);
    const RunResult run = runChecker(
        fixturePath("tools/rules.txt"), "10",
        "#sequence of 7 customers and 4 depots:\n0 1 5 0 2 4 0 3 0 6 \n", {"--best", output});
    std::remove(output.c_str());
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE((run.out + run.err).find(c.finding), std::string::npos) << run.out << run.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolsCheckSolutionBest, ::testing::ValuesIn(BESTS),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A window starting some 3e10 days out (found by fuzzing): the visit's day is
// held to the int range instead of an undefined conversion.
TEST(ToolsCheckSolutionJson, DayOfAFarWindowIsHeldToTheIntRange) {
    const RunResult run = runChecker(fixturePath("tools/huge-window.txt"), "10", "0 5", {"--json"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("\"day\": 2147483647"), std::string::npos) << run.out;
}
