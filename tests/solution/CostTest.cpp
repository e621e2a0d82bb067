// ComputeCostSoFar: service starts, route departures, cost, load and vehicle,
// on an asymmetric matrix so that every travel time read shows its direction.
#include <vector>

#include <gtest/gtest.h>

#include "SolutionTestSupport.h"

namespace {

using solution_test::fixtureProblem;
using solution_test::TestRun;

// One append of asymmetric.txt (service 10) and the state it must leave.
struct Step {
    const char* what;
    int node;
    int window;          // passed with startTW[node][window]
    double departure;    // startService[i - 1] afterwards
    double serviceStart; // startService[i] (unchecked at a depot)
    double cost;         // costSoFar afterwards
    double currentTime;
    int vehicle;
    int load;
};

// Travel: d(0,1) 30 / d(1,0) 70, d(1,2) 15 / d(2,1) 45, d(2,3) 25, d(3,0) 33 /
// d(0,3) 12, d(0,4) 17 / d(4,0) 41.
const Step STEPS[] = {
    {"opener whose window start lies beyond the travel: leaves at 100 - d(0,1)", 1, 0, 70, 100, 30,
     100, 0, 3},
    {"inside the window: 100 + d(1,2) + 10", 2, 0, 100, 125, 55, 125, 1, 7},
    {"waits for the window at 300", 3, 0, 125, 300, 230, 300, 1, 12},
    {"closes the route: d(3,0) + 10", 0, 0, 300, 0, 273, 0, 0, 0},
    {"opener with no time to lose: leaves at 0, served at d(0,4)", 4, 0, 0, 17, 290, 17, 0, 6},
};

TEST(SolutionCost, EachAppendUpdatesThePositionAndTheCost) {
    TestRun run;
    Problem& P = fixtureProblem("asymmetric.txt", 10);
    Solution sol(nullptr, run.control(), &P, P.numberOfCustomers);
    sol[0] = 0;
    int i = 0;
    for (const Step& s : STEPS) {
        i++;
        sol[i] = s.node;
        sol.ComputeCostSoFar(i, s.node == 0 ? 0.0 : P.startTW[s.node][s.window], s.window);
        EXPECT_EQ(sol.startService[i - 1], s.departure) << s.what;
        if (s.node != 0) {
            EXPECT_EQ(sol.startService[i], s.serviceStart) << s.what;
        }
        EXPECT_EQ(sol.costSoFar, s.cost) << s.what;
        EXPECT_EQ(sol.currentTime, s.currentTime) << s.what;
        EXPECT_EQ(sol.vehicleUsed[i], s.vehicle) << s.what;
        EXPECT_EQ(sol.tot_quantity[i], s.load) << s.what;
        EXPECT_EQ(sol.twUsed[i], s.window) << s.what;
    }
}

// The provisional twin writes only the _prov state and leaves currentTime alone.
TEST(SolutionCost, ProvisionalTwinFollowsTheSameSteps) {
    TestRun run;
    Problem& P = fixtureProblem("asymmetric.txt", 10);
    Solution sol(nullptr, run.control(), &P, P.numberOfCustomers);
    sol.currentTime = -1;
    sol.costSoFar_prov = 0;
    sol.node_prov[0] = 0;
    sol.vehicleUsed_prov[0] = 0;
    sol.tot_quantity_prov[0] = 0;
    int i = 0;
    for (const Step& s : STEPS) {
        i++;
        sol.node_prov[i] = s.node;
        sol.ComputeCostSoFarProv(i, s.node == 0 ? 0.0 : P.startTW[s.node][s.window], s.window);
        EXPECT_EQ(sol.startService_prov[i - 1], s.departure) << s.what;
        if (s.node != 0) {
            EXPECT_EQ(sol.startService_prov[i], s.serviceStart) << s.what;
        }
        EXPECT_EQ(sol.costSoFar_prov, s.cost) << s.what;
        EXPECT_EQ(sol.vehicleUsed_prov[i], s.vehicle) << s.what;
        EXPECT_EQ(sol.tot_quantity_prov[i], s.load) << s.what;
        EXPECT_EQ(sol.twUsed_prov[i], s.window) << s.what;
    }
    EXPECT_EQ(sol.currentTime, -1);
    EXPECT_EQ(sol.costSoFar, 0);
    for (int p = 0; p <= i; p++) {
        EXPECT_EQ(sol.startService[p], 0) << "position " << p;
        EXPECT_EQ(sol.twUsed[p], -1) << "position " << p;
    }
}

// Whether the vehicle waits is decided with the travel from the node left:
// 100 + d(1,2) + 10 = 125 is before the window start 140, 100 + d(2,1) + 10 is not.
TEST(SolutionCost, WaitingIsDecidedWithTheTravelFromTheNodeLeft) {
    TestRun run;
    Problem& P = fixtureProblem("asymmetric.txt", 10);
    P.startTW[2][0] = 140;
    Solution sol(nullptr, run.control(), &P, P.numberOfCustomers);
    solution_test::appendSequence(sol, {0, 1, 2});
    EXPECT_EQ(sol.startService[2], 140);
    EXPECT_EQ(sol.currentTime, 140);
    EXPECT_EQ(sol.costSoFar, 70);
}

} // namespace
