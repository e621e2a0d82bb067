// The solution's start state, copySolution and EmptySolution.
#include <vector>

#include <gtest/gtest.h>

#include "Random.h"
#include "SolutionTestSupport.h"

namespace {

using solution_test::buildComplete;
using solution_test::fixtureProblem;
using solution_test::TestRun;

// Writes distinct values into every member a copy or a reset may touch.
void mark(Solution& s, int base) {
    // The offset from base tells which array a value came from: with base 100, a 105 found in
    // another solution can be traced to vehicleUsed_prov. The node array alone also varies by
    // position.
    for (int p = 0; p < s.totNodes; p++) {
        s[p] = base + p;
        s.twUsed[p] = base + 1;
        s.startService[p] = base + 2.5;
        s.vehicleUsed[p] = base + 3;
        s.tot_quantity[p] = base + 4;
        s.vehicleUsed_prov[p] = base + 5;
        s.tot_quantity_prov[p] = base + 6;
        s.node_prov[p] = base + 7;
        s.twUsed_prov[p] = base + 8;
        s.startService_prov[p] = base + 9.5;
    }
    s.noDepots = base + 10;
    s.costSoFar = base + 11.5;
    s.inserted = base + 12;
    s.currentTime = base + 13.5;
    s.costSoFar_prov = base + 14.5;
    s.noDepots_prov = base + 15;
    // An even base marks node 1 feasible and an odd one infeasible, so the choice of base lets two
    // solutions differ in this flag.
    s.feasible[1] = base % 2 == 0;
}

TEST(SolutionState, StartsEmptyWithRoomForTwiceTheNodes) {
    TestRun run;
    Problem& P = fixtureProblem("swap.txt", 0);
    Random rnd(1);
    Solution s(&rnd, run.control(), &P, P.numberOfCustomers);
    EXPECT_EQ(Solution::problem, &P);
    EXPECT_EQ(s.getProblem(), &P);
    EXPECT_EQ(&s.getControl(), &run.control());
    EXPECT_EQ(s.rg, &rnd);
    // The instance has 4 nodes, depot included, and the arrays hold twice that. The loops below
    // index up to totNodes, so a wrong size has to stop the test here.
    ASSERT_EQ(s.totNodes, 8);
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s.costSoFar, 0);
    EXPECT_EQ(s.currentTime, 0);
    EXPECT_EQ(s.noDepots, 0);
    EXPECT_EQ(s.inserted, 0);
    for (int p = 0; p < s.totNodes; p++) {
        EXPECT_EQ(s[p], 0);
        for (const int* zero :
             {s.vehicleUsed, s.vehicleUsed_prov, s.tot_quantity, s.tot_quantity_prov})
            EXPECT_EQ(zero[p], 0) << "position " << p;
        // A new solution has -1 for windows and provisional nodes, unlike one reset by
        // EmptySolution, where they are 0.
        for (const int* unset : {s.node_prov, s.twUsed, s.twUsed_prov})
            EXPECT_EQ(unset[p], -1) << "position " << p;
        EXPECT_EQ(s.startService[p], 0.0);
        EXPECT_EQ(s.startService_prov[p], 0.0);
    }
    // feasible is indexed by node and not by position, so this loop stops at the number of nodes.
    for (int k = 0; k < P.numberOfCustomers; k++)
        EXPECT_FALSE(s.feasible[k]);
}

// The copy runs over all positions, beyond the source's own length, and takes
// only the current state with two of the provisional arrays.
TEST(SolutionState, CopySolutionCopiesEveryPositionAndKeepsTheTargetsOwnState) {
    TestRun run;
    Problem& P = fixtureProblem("swap.txt", 0);
    Random rnd(1);
    Solution source(&rnd, run.control(), &P, P.numberOfCustomers);
    Solution target(nullptr, run.control(), &P, P.numberOfCustomers);
    mark(source, 100);
    // appendSequence does not reset these two, so the 104 and 103 written by mark would otherwise
    // remain at the leading depot.
    source.tot_quantity[0] = source.vehicleUsed[0] = 0; // the leading depot's, as always
    // Must come after mark, which would overwrite the built state. The sequence fills positions 0
    // to 5, and positions 6 and 7 keep their marks.
    buildComplete(source, {0, 1, 0, 2, 0, 3});
    const int base = 201; // feasible[1] false, unlike the built source's
    mark(target, base);

    target.copySolution(source);

    for (int p = 0; p < target.totNodes; p++) {
        EXPECT_EQ(target[p], source[p]) << "position " << p;
        EXPECT_EQ(target.twUsed[p], source.twUsed[p]) << "position " << p;
        EXPECT_EQ(target.startService[p], source.startService[p]) << "position " << p;
        EXPECT_EQ(target.vehicleUsed[p], source.vehicleUsed[p]) << "position " << p;
        EXPECT_EQ(target.tot_quantity[p], source.tot_quantity[p]) << "position " << p;
        // These two provisional arrays come from the source: 100 + 5 here and 100 + 6 below. The
        // other three provisional arrays keep the target's marks.
        EXPECT_EQ(target.vehicleUsed_prov[p], 105) << "position " << p;
        EXPECT_EQ(target.tot_quantity_prov[p], 106) << "position " << p;
        EXPECT_EQ(target.node_prov[p], base + 7) << "position " << p;
        EXPECT_EQ(target.twUsed_prov[p], base + 8) << "position " << p;
        EXPECT_EQ(target.startService_prov[p], base + 9.5) << "position " << p;
    }
    EXPECT_EQ(target[7], 107); // beyond the source's sequence
    EXPECT_EQ(target.noDepots, 2);
    EXPECT_EQ(target.costSoFar, source.costSoFar);
    // The target was constructed with a null generator, so this pointer can only have come from
    // the source.
    EXPECT_EQ(target.rg, &rnd);
    // inserted is not copied. After copySolution, a length taken from inserted + noDepots is right
    // only if both solutions already had the same inserted.
    EXPECT_EQ(target.inserted, base + 12);
    EXPECT_EQ(target.currentTime, base + 13.5);
    EXPECT_EQ(target.costSoFar_prov, base + 14.5);
    EXPECT_EQ(target.noDepots_prov, base + 15);
    EXPECT_TRUE(source.feasible[1]);
    EXPECT_FALSE(target.feasible[1]);
}

TEST(SolutionState, EmptySolutionZeroesThePositionsAndKeepsTheRest) {
    TestRun run;
    Problem& P = fixtureProblem("swap.txt", 0);
    Solution s(nullptr, run.control(), &P, P.numberOfCustomers);
    // The even base sets feasible[1] to true, so the last check can tell a kept flag from a
    // cleared one.
    mark(s, 300);

    s.EmptySolution();

    for (int p = 0; p < s.totNodes; p++) {
        EXPECT_EQ(s[p], 0);
        for (const int* zero : {s.twUsed, s.twUsed_prov, s.node_prov, s.vehicleUsed,
                                s.vehicleUsed_prov, s.tot_quantity, s.tot_quantity_prov})
            EXPECT_EQ(zero[p], 0) << "position " << p;
        EXPECT_EQ(s.startService[p], 0.0);
        EXPECT_EQ(s.startService_prov[p], 0.0);
    }
    EXPECT_EQ(s.noDepots, 0);
    EXPECT_EQ(s.costSoFar, 0);
    // The count survives the reset as 300 + 12, so code that refills the solution has to set
    // inserted itself, as appendSequence does.
    EXPECT_EQ(s.inserted, 312);
    EXPECT_EQ(s.currentTime, 313.5);
    EXPECT_EQ(s.costSoFar_prov, 314.5);
    EXPECT_EQ(s.noDepots_prov, 315);
    EXPECT_TRUE(s.feasible[1]);
}

} // namespace
