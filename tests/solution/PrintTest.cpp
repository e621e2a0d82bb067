// The three text forms of a solution.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "SolutionTestSupport.h"

namespace {

using solution_test::buildComplete;
using solution_test::fixtureProblem;
using solution_test::TestRun;

// Both forms print numberOfCustomers + noDepots positions. Here that is 4 + 1 = 5 for the sequence
// 0 2 0 1 3. The header counts the depot node among the 4 customers and reports noDepots + 1
// depots.
TEST(SolutionPrint, SequenceAndWindowForms) {
    TestRun run;
    Problem& P = fixtureProblem("swap.txt", 0);
    Solution s(nullptr, run.control(), &P, P.numberOfCustomers);
    buildComplete(s, {0, 2, 0, 1, 3});
    // Position 3 holds node 1, so the 1 must appear in the row of node 1. Had the array been
    // indexed by node, it would appear in the row of node 3, at position 4.
    s.twUsed[3] = 1; // shows which array the window column reads

    std::ostringstream on, tw;
    s.printOn(on);
    s.printOnTW(tw);
    EXPECT_EQ(on.str(), "#sequence of 4 customers and 2 depots:\n0 2 0 1 3 \n");
    EXPECT_EQ(tw.str(), "#sequence of 4 customers and 2 depots:\n0\t0\n2\t0\n0\t0\n1\t1\n3\t0\n");

    // Rebuilding in the same object leaves node 3 from the first sequence at position 4. It must
    // not be printed, because noDepots is 0 again and the output ends after four positions.
    buildComplete(s, {0, 2, 1, 3});
    std::ostringstream single;
    s.printOn(single);
    EXPECT_EQ(single.str(), "#sequence of 4 customers and 1 depots:\n0 2 1 3 \n");
}

const char* const HEADER = "#sequence of 5 customers and 2 depots:\n"
                           "cod\ttw\tstartTW\t\tendTW\t\tstartService\tv\tqu\n";

// asymmetric.txt with service 10.5: a depot row shows the departure of the
// route after it (70 for the first route, 0 for the second).
TEST(SolutionPrint, AllFormInTheStreamsFormat) {
    TestRun run;
    Problem& P = fixtureProblem("asymmetric.txt", 10.5);
    Solution s(nullptr, run.control(), &P, P.numberOfCustomers);
    // Node 1 opens at 100 and the route leaves at 70, so the travel there is 30. Node 2 is reached
    // at 100 + 10.5 + 15 = 125.5 and binds the route to vehicle 1. Loads add up to 3, 7, 12 and
    // start over after the depot entry.
    buildComplete(s, {0, 1, 2, 3, 0, 4});

    std::ostringstream general;
    s.printOnAll(general);
    EXPECT_EQ(general.str(), std::string(HEADER) + "0\t0\t0\t2000\t70\t0\t0\n"
                                                   "1\t0\t100\t500\t100\t0\t3\n"
                                                   "2\t0\t0\t1000\t125.5\t1\t7\n"
                                                   "3\t0\t300\t400\t300\t1\t12\n"
                                                   "0\t0\t0\t2000\t0\t0\t0\n"
                                                   "4\t0\t0\t1000\t17\t0\t6\n");

    std::ostringstream fixed;
    // Setting the flags replaces the default number format but keeps the precision of 6, so 125.5
    // becomes 125.500000. The same solution is printed twice to show that printOnAll takes its
    // format from the stream.
    fixed.flags(std::ios::fixed);
    s.printOnAll(fixed);
    EXPECT_EQ(fixed.str(), std::string(HEADER) + "0\t0\t0.000000\t2000.000000\t70.000000\t0\t0\n"
                                                 "1\t0\t100.000000\t500.000000\t100.000000\t0\t3\n"
                                                 "2\t0\t0.000000\t1000.000000\t125.500000\t1\t7\n"
                                                 "3\t0\t300.000000\t400.000000\t300.000000\t1\t12\n"
                                                 "0\t0\t0.000000\t2000.000000\t0.000000\t0\t0\n"
                                                 "4\t0\t0.000000\t1000.000000\t17.000000\t0\t6\n");
}

TEST(SolutionPrint, AllFormShowsZeroForAWindowNeverSet) {
    TestRun run;
    Problem& P = fixtureProblem("swap.txt", 0);
    Solution s(nullptr, run.control(), &P, P.numberOfCustomers);
    // Nothing has been placed, so every twUsed entry is still -1. The window columns must show 0
    // for it instead of using -1 as a window index.
    std::ostringstream os;
    s.printOnAll(os);
    EXPECT_EQ(os.str(), "#sequence of 4 customers and 1 depots:\n"
                        "cod\ttw\tstartTW\t\tendTW\t\tstartService\tv\tqu\n"
                        "0\t-1\t0\t0\t0\t0\t0\n"
                        "0\t-1\t0\t0\t0\t0\t0\n"
                        "0\t-1\t0\t0\t0\t0\t0\n"
                        "0\t-1\t0\t0\t0\t0\t0\n");
}

} // namespace
