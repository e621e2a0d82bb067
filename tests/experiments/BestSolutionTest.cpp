// The best solution of a run, kept for "-sol": which report is kept (the
// bookkeeping's new bests only, the best of all tries) and the file's text.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "BestSolution.h"
#include "CommandLine.h"
#include "Control.h"
#include "Problem.h"
#include "Random.h"
#include "Solution.h"
#include "TestSupport.h"
#include "TimeLimit.h"

namespace {

using foundation_test::CommandLine;
using testing_support::fixturePath;
using testing_support::readFile;
using testing_support::tempPath;

// A control on the 7-node rules fixture with "-sol", and solutions whose
// sequence, routes and cost a test sets by hand.
class BestSolutionKeeping : public testing::Test {
  protected:
    const std::string output = tempPath("best-out");
    const std::string solFile = tempPath("best-sol");
    std::unique_ptr<CommandLine> line;
    std::unique_ptr<Control> control;
    std::unique_ptr<Random> rnd;
    std::unique_ptr<Problem> problem;
    BestSolution best;

    void start(const std::string& timeLimit, bool withOption = true) {
        std::vector<std::string> words = {
            "prog", "-i", fixturePath("tools/rules.txt"), "-o", output, "-t", timeLimit, "-s", "1"};
        if (withOption) {
            words.push_back("-sol");
            words.push_back(solFile);
        }
        line = std::make_unique<CommandLine>(words);
        control = std::make_unique<Control>(line->argc(), line->argv());
        rnd = std::make_unique<Random>(1);
        problem = std::make_unique<Problem>(*control);
        best.open(*control);
    }
    void TearDown() override {
        std::remove(output.c_str());
        std::remove(solFile.c_str());
    }

    // A complete solution with the given sequence (depot first) and cost.
    std::unique_ptr<Solution> solution(const std::vector<int>& nodes, double cost) {
        auto s = std::make_unique<Solution>(rnd.get(), *control, problem.get(),
                                            problem->numberOfCustomers);
        std::copy(nodes.begin(), nodes.end(), s->begin());
        s->noDepots = static_cast<int>(nodes.size()) - problem->numberOfCustomers;
        s->inserted = problem->numberOfCustomers;
        s->costSoFar = cost;
        return s;
    }
    static std::string printed(Solution& s) {
        std::ostringstream text;
        s.printOn(text);
        return text.str();
    }
};

TEST_F(BestSolutionKeeping, KeepsTheBestReportNotTheLastInThePrintOnForm) {
    start("100");
    control->beginTry();
    auto first = solution({0, 1, 5, 0, 2, 4, 0, 3, 0, 6}, 900);
    auto better = solution({0, 5, 1, 0, 2, 4, 0, 3, 0, 6}, 800);
    auto worse = solution({0, 1, 5, 0, 4, 2, 0, 3, 0, 6}, 850);
    auto equal = solution({0, 1, 5, 0, 4, 2, 0, 6, 0, 3}, 800);
    for (Solution* s : {first.get(), better.get(), worse.get(), equal.get()})
        best.report(*control, *s);
    EXPECT_EQ(best.write(0), 0);
    EXPECT_EQ(readFile(solFile), printed(*better));
}

// A later try's own best is kept only when it beats the earlier tries' best:
// fewer routes at any cost, or as many at a lower cost.
TEST_F(BestSolutionKeeping, KeepsTheBestOfAllTries) {
    start("100");
    auto fourRoutes = solution({0, 1, 5, 0, 2, 4, 0, 3, 0, 6}, 700);
    auto dearer = solution({0, 5, 1, 0, 2, 4, 0, 3, 0, 6}, 750);
    auto threeRoutes = solution({0, 1, 5, 2, 4, 0, 3, 0, 6}, 990);
    auto threeDearer = solution({0, 5, 1, 2, 4, 0, 3, 0, 6}, 995);
    const std::vector<std::vector<Solution*>> tries = {
        {fourRoutes.get()}, {dearer.get(), threeRoutes.get()}, {threeDearer.get()}};
    for (const auto& reports : tries) {
        control->beginTry();
        for (Solution* s : reports)
            best.report(*control, *s);
    }
    EXPECT_EQ(best.write(0), 0);
    EXPECT_EQ(readFile(solFile), printed(*threeRoutes));
}

TEST_F(BestSolutionKeeping, ReportsTheBookkeepingDropsAreNotKept) {
    start("100");
    testing_support::setTimeLimit(*control, 0); // every report arrives at or after the limit
    control->beginTry();
    auto s = solution({0, 1, 5, 0, 2, 4, 0, 3, 0, 6}, 700);
    best.report(*control, *s);
    EXPECT_FALSE(best.kept());
    testing::internal::CaptureStderr();
    EXPECT_EQ(best.write(0), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("was not written"), std::string::npos);
    // Created for the run only, the file is gone again.
    EXPECT_FALSE(std::ifstream(solFile).good());
}

TEST_F(BestSolutionKeeping, WithoutTheOptionReportsOnlyReachTheBookkeeping) {
    start("100", false);
    control->beginTry();
    auto s = solution({0, 1, 5, 0, 2, 4, 0, 3, 0, 6}, 700);
    best.report(*control, *s);
    EXPECT_FALSE(best.kept());
    EXPECT_EQ(best.write(0), 0);
    EXPECT_NE(readFile(output).find("best 700 depots 4 time "), std::string::npos);
}

} // namespace
