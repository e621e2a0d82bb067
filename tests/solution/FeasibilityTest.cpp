// checkFeasibility: the vehicle, capacity, window, duration and day-spacing rules.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SolutionTestSupport.h"

namespace {

using solution_test::appendSequence;
using solution_test::fixtureProblem;
using solution_test::TestRun;

constexpr int SAME_AS_WINDOW = -2;

struct FeasibilityCase {
    const char* what;
    const char* fixture;
    double service;
    std::vector<int> prefix;            // positions 0 .. i - 1, already appended
    int candidate;                      // node tested at position i
    std::function<void(Problem&)> edit; // changes to the instance, or empty
    int window;                         // expected result of the window, duration and day rules
    // What checkFeasibility answers when it differs from window: -1 where the
    // route could not close in time right after the candidate.
    int appended = SAME_AS_WINDOW;
};

std::function<void(Problem&)> durationOf(int minutes) {
    return [minutes](Problem& P) { P.duration = minutes; };
}

// Day spacing of every customer node of days.txt.
std::function<void(Problem&)> spacingOf(int days) {
    return [days](Problem& P) {
        for (int k = 1; k < P.numberOfCustomers; k++)
            P.distDays[k] = days;
    };
}

// vehicles.txt: capacities 10 (vehicle 1) and 20 (vehicle 2). Node 1 requires
// vehicle 2 (demand 5), 2 vehicle 1 (5), 5 vehicle 2 (12); 3, 4, 6, 7 none
// (8, 6, 4, 11).
// windows.txt (service 10): the opener 1 is served at 100 after leaving at 50,
// so every customer after it arrives at 150 and returns to the depot in 20.
// days.txt (service 10): nodes 1/4, 2/5 and 3/6 are the two visits of
// customers 1, 2 and 3; see the cases for their service starts.
const FeasibilityCase CASES[] = {
    // Vehicle.
    {"route of vehicle 2 refuses a vehicle-1 customer", "vehicles.txt", 0, {0, 1}, 2, {}, -1},
    {"route of vehicle 2 takes a free customer against capacity[2]",
     "vehicles.txt",
     0,
     {0, 1},
     3,
     {},
     0},
    {"route of vehicle 2 takes its own vehicle", "vehicles.txt", 0, {0, 1}, 5, {}, 0},
    {"a free route becomes bound by its customer", "vehicles.txt", 0, {0, 4, 5}, 2, {}, -1},
    {"a route after a bound one starts free", "vehicles.txt", 0, {0, 1, 0}, 2, {}, 0},
    // Capacity.
    {"load exactly at capacity[2]", "vehicles.txt", 0, {0, 5}, 3, {}, 0},
    {"free route held to capacity[0]: exactly full", "vehicles.txt", 0, {0, 4}, 6, {}, 0},
    {"free route held to capacity[0]: one over", "vehicles.txt", 0, {0, 4}, 3, {}, -1},
    {"free route takes the customer's vehicle capacity", "vehicles.txt", 0, {0, 4}, 5, {}, 0},
    {"free route, vehicle-1 customer over capacity[1]", "vehicles.txt", 0, {0, 4}, 2, {}, -1},
    {"route start: demand over capacity[0]", "vehicles.txt", 0, {0}, 7, {}, -1},
    {"route start after a route: capacity still tested", "vehicles.txt", 0, {0, 1, 0}, 7, {}, -1},
    {"route start: vehicle-2 customer against capacity[2]", "vehicles.txt", 0, {0}, 5, {}, 0},
    {"a free route reads capacity[0], not capacity[1]",
     "vehicles.txt",
     0,
     {0},
     7,
     [](Problem& P) { P.capacity[1] = 11; },
     -1},
    // Route start: no window and no duration test, but an append needs the
    // route to be able to close right after it.
    {"route start ignores a window past the horizon, not the closed depot",
     "windows.txt",
     10,
     {0},
     5,
     [](Problem& P) {
         P.startTW[5][0] = 5000;
         P.endTW[5][0] = 5100;
         P.duration = 1;
     },
     0,
     -1},
    {"route start within the depot's window and the duration",
     "windows.txt",
     10,
     {0},
     5,
     [](Problem& P) {
         P.startTW[5][0] = 2900;
         P.endTW[5][0] = 2950;
     },
     0},
    {"second route start ignores windows and duration, not the return",
     "windows.txt",
     10,
     {0, 1, 0},
     6,
     durationOf(1),
     0,
     -1},
    // Served from 300 after leaving at 280: back at 330, 50 after the departure.
    {"route start whose return makes exactly the limit",
     "windows.txt",
     10,
     {0},
     6,
     durationOf(50),
     0},
    {"route start whose return is one over the limit",
     "windows.txt",
     10,
     {0},
     6,
     durationOf(49),
     0,
     -1},
    // A customer the depot's window no longer takes back: served at 2960, back at 2990.
    {"customer whose return reaches the depot before it closes",
     "windows.txt",
     10,
     {0, 1},
     5,
     [](Problem& P) {
         P.startTW[5][0] = 2960;
         P.endTW[5][0] = 2970;
         P.duration = 3000;
     },
     0},
    {"customer whose return comes as the depot closes",
     "windows.txt",
     10,
     {0, 1},
     5,
     [](Problem& P) {
         P.startTW[5][0] = 2970;
         P.endTW[5][0] = 2980;
         P.duration = 3000;
     },
     0,
     -1},
    // Windows.
    {"arrival exactly at a window's start reaches it", "windows.txt", 10, {0, 1}, 2, {}, 0},
    {"arrival exactly at a window's end misses it", "windows.txt", 10, {0, 1}, 3, {}, 1},
    {"arrival inside the window", "windows.txt", 10, {0, 1}, 4, {}, 0},
    {"arrival before the window waits", "windows.txt", 10, {0, 1}, 5, {}, 0},
    {"an absent pair with a start is not waited for",
     "windows.txt",
     10,
     {0, 1},
     7,
     durationOf(2000),
     -1},
    {"an absent pair before the windows in use is skipped", "windows.txt", 10, {0, 1}, 8, {}, 1},
    // Duration of a customer: s + service + d(j, 0) - departure, both branches.
    {"inside the window: exactly the limit", "windows.txt", 10, {0, 1}, 4, durationOf(130), 0},
    {"inside the window: the service counts", "windows.txt", 10, {0, 1}, 4, durationOf(129), -1},
    {"waiting: exactly the limit", "windows.txt", 10, {0, 1}, 5, durationOf(280), 0},
    {"waiting: one over the limit", "windows.txt", 10, {0, 1}, 5, durationOf(279), -1},
    {"a window failing the duration ends the search",
     "windows.txt",
     10,
     {0, 1},
     6,
     durationOf(200),
     -1},
    {"the same window within the duration", "windows.txt", 10, {0, 1}, 6, {}, 0},
    // Duration of the depot entry: its arrival already holds the service.
    {"depot inside its window: exactly the limit",
     "windows.txt",
     10,
     {0, 1},
     0,
     durationOf(110),
     0},
    {"depot inside its window: one over", "windows.txt", 10, {0, 1}, 0, durationOf(109), -1},
    {"depot waiting: exactly the limit",
     "windows.txt",
     10,
     {0, 1},
     0,
     [](Problem& P) {
         P.startTW[0][0] = 200;
         P.duration = 160;
     },
     0},
    {"depot waiting: one over",
     "windows.txt",
     10,
     {0, 1},
     0,
     [](Problem& P) {
         P.startTW[0][0] = 200;
         P.duration = 159;
     },
     -1},
    // Travel read from the node left to the node reached: 124 + 10 + d(4, 0) - 70.
    {"asymmetric travel: exactly the limit", "asymmetric.txt", 10, {0, 1}, 4, durationOf(105), 0},
    {"asymmetric travel: one over", "asymmetric.txt", 10, {0, 1}, 4, durationOf(104), -1},
    // Day spacing.
    {"served at 1400 and 1500: same day", "days.txt", 10, {0, 1}, 4, spacingOf(1), -1},
    {"no spacing asked", "days.txt", 10, {0, 1}, 4, spacingOf(0), 0},
    {"served at 480 and 1920 (a route start): one day",
     "days.txt",
     10,
     {0, 2, 0},
     5,
     spacingOf(1),
     0},
    {"served at 480 and 1920: not two days", "days.txt", 10, {0, 2, 0}, 5, spacingOf(2), -1},
    {"a route start that leaves at 0 is served at d(0, j)",
     "days.txt",
     10,
     {0, 3, 0},
     6,
     spacingOf(1),
     -1},
};

// A solution of the case's instance (edited as the case says) holding its prefix.
struct Prepared {
    TestRun run;
    Problem& P;
    Solution sol;
    int i; // the position tested

    explicit Prepared(const FeasibilityCase& c)
        : P(edited(fixtureProblem(c.fixture, c.service), c)),
          sol(nullptr, run.control(), &P, P.numberOfCustomers),
          i(static_cast<int>(c.prefix.size())) {
        appendSequence(sol, c.prefix);
    }
    // The instance is edited before any solution of it exists, as a read instance is.
    static Problem& edited(Problem& P, const FeasibilityCase& c) {
        if (c.edit)
            c.edit(P);
        return P;
    }
};

void PrintTo(const FeasibilityCase& c, std::ostream* os) {
    *os << c.what;
}

class SolutionFeasibility : public ::testing::TestWithParam<FeasibilityCase> {};

TEST_P(SolutionFeasibility, WindowOrRefusal) {
    const FeasibilityCase& c = GetParam();
    Prepared s(c);
    const int expected = c.appended == SAME_AS_WINDOW ? c.window : c.appended;
    EXPECT_EQ(s.sol.checkFeasibility(c.candidate, s.i), expected) << c.what;
    EXPECT_EQ(s.sol.feasible[c.candidate], expected >= 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Rules, SolutionFeasibility, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return solution_test::caseName(info.param.what); });

// The provisional twin applies the same rules to node_prov and the _prov arrays.
TEST(SolutionFeasibilityProv, AgreesWithTheCurrentStateAndLeavesFeasibleAlone) {
    for (const FeasibilityCase& c : CASES) {
        Prepared s(c);
        Solution& sol = s.sol;
        for (int p = 0; p < s.i; p++) {
            sol.node_prov[p] = sol[p];
            sol.vehicleUsed_prov[p] = sol.vehicleUsed[p];
            sol.tot_quantity_prov[p] = sol.tot_quantity[p];
            sol.startService_prov[p] = sol.startService[p];
            // The current state must not be read.
            sol[p] = -7;
            sol.vehicleUsed[p] = 1;
            sol.tot_quantity[p] = 1000;
            sol.startService[p] = 1e6;
        }
        const bool before = sol.feasible[c.candidate];
        EXPECT_EQ(sol.checkFeasibilityProv(c.candidate, s.i), c.window) << c.what;
        EXPECT_EQ(sol.feasible[c.candidate], before) << c.what;
    }
}

} // namespace
