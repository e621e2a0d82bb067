// The checker on hand-made solutions of two small instances: rules.txt (an
// asymmetric matrix, two required vehicles, a customer with two windows, a far
// customer that strains the duration limit, a late customer) and visits.txt (a
// customer visited twice, at least one day apart).
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace testing_support;

namespace {

struct RuleCase {
    const char* name;
    const char* instance; // fixture under tools/
    const char* service;  // -ST
    const char* input;    // the solution text
    int status;           // expected exit status
    const char* output;   // expected standard output
    std::vector<std::string> extra = {};
};

const RuleCase CASES[] = {
    {"FeasibleWaitsForWindow", "rules.txt", "10", "0 1 5 0 2 4 0 3 0 6\n", 0,
     "cost: 783.000000\ndepots: 4\nfeasible\n"},
    // Node 4 arrives exactly at the end of window 0, so window 1 decides.
    {"ArrivalAtWindowEndTakesNextWindow", "rules.txt", "10", "0 1 4 0 2 5 0 3 0 6", 0,
     "cost: 983.000000\ndepots: 4\nfeasible\n"},
    {"Vehicle", "rules.txt", "10", "0 2 3 0 1 5 0 4 0 6", 1,
     "vehicle: route 1, position 2, node 3: requires vehicle 2, the route is bound to vehicle 1\n"
     "cost: 734.000000\ndepots: 4\nrejected: 1 violation\n"},
    // Bound to vehicle 2 by its opener, the route is held to capacity[2].
    {"CapacityOfBoundVehicle", "rules.txt", "10", "0 3 1 0 2 5 0 4 0 6", 1,
     "capacity: route 1, position 2, node 1: load 70 exceeds the capacity 50 of vehicle 2\n"
     "cost: 737.000000\ndepots: 4\nrejected: 1 violation\n"},
    {"WindowAtCustomer", "rules.txt", "10", "0 1 5 0 2 0 3 0 6 4", 1,
     "window: route 4, position 9, node 4: arrival at 935.000000 reaches none of its windows\n"
     "cost: 680.000000\ndepots: 4\nrejected: 1 violation\n"},
    {"WindowAtClosingDepot", "rules.txt", "10", "0 6 5 0 1 4 0 2 0 3", 1,
     "window: route 1, position 3, node 0: return at 1230.000000 reaches none of the depot's "
     "windows\ncost: 909.000000\ndepots: 4\nrejected: 1 violation\n"},
    // The implied return after the last route, at the position after the
    // sequence, meets the test of a depot entry.
    {"WindowAtImpliedReturn", "rules.txt", "10", "0 1 4 0 2 0 3 0 6 5", 1,
     "window: route 4, position 10, node 0: return at 1230.000000 reaches none of the depot's "
     "windows\ncost: 909.000000\ndepots: 4\nrejected: 1 violation\n"},
    // Node 1 is reached inside its window; its service counts towards the limit,
    // and the implied return after it is over the limit as well.
    {"DurationAtCustomerCountsService", "rules.txt", "10", "0 2 4 0 3 0 6 0 5 1", 1,
     "duration: route 4, position 9, node 1: service at 579.000000 and the return make the "
     "route last 601.000000 from its departure at 0.000000, above the limit 600\n"
     "duration: route 4, position 10, node 0: the route lasts 601.000000 from its departure at "
     "0.000000, above the limit 600\n"
     "cost: 1018.000000\ndepots: 4\nrejected: 2 violations\n"},
    {"DurationExactlyAtLimit", "rules.txt", "9.5", "0 2 4 0 3 0 6 0 5 1", 0,
     "cost: 1015.500000\ndepots: 4\nfeasible\n"},
    // A one-customer route: only its closing depot entry is tested.
    {"DurationAtClosingDepot", "rules.txt", "10", "0 5 0 1 4 0 2 0 3 0 6", 1,
     "duration: route 1, position 2, node 0: the route lasts 605.000000 from its departure at "
     "0.000000, above the limit 600\ncost: 1274.000000\ndepots: 5\nrejected: 1 violation\n"},
    {"DaySpacingFeasible", "visits.txt", "10", "0 2 3 1 0 4", 0,
     "cost: 70.000000\ndepots: 2\nfeasible\n"},
    // 75 and 1500 fall on different calendar days but less than one whole day apart.
    {"DaySpacing", "visits.txt", "10", "0 3 2 1 0 4", 1,
     "day-spacing: route 2, position 5, node 4: service at 1500.000000 is 0 whole days from the "
     "visit of node 1 at position 3 (service at 75.000000), at least 1 required\n"
     "cost: 110.000000\ndepots: 2\nrejected: 1 violation\n"},
    {"MissingNode", "rules.txt", "10", "0 1 5 0 2 4 0 3", 1,
     "missing: node 6: not in the sequence\ncost: 593.000000\ndepots: 3\nrejected: 1 violation\n"},
    {"MissingFurtherVisit", "visits.txt", "10", "0 2 3 1", 1,
     "missing: node 4: not in the sequence (a further visit of customer 1)\n"
     "cost: 50.000000\ndepots: 1\nrejected: 1 violation\n"},
    {"RepeatedNode", "rules.txt", "10", "0 1 5 0 2 4 0 3 0 6 1", 1,
     "repeated: route 4, position 10, node 1: already at position 1\n"
     "cost: 780.000000\ndepots: 4\nrejected: 1 violation\n"},
    {"NodeOutOfRange", "rules.txt", "10", "0 1 5 0 2 4 0 3 0 6 7", 1,
     "range: route 4, position 10, node 7: not a node of the instance (0 to 6)\n"
     "cost: 783.000000\ndepots: 4\nrejected: 1 violation\n"},
    // The leading depot may be left out; a trailing one opens an empty route.
    {"ImpliedLeadingDepotAndEmptyRoute", "rules.txt", "10", "1 5 0 2 4 0 3 0 6 0\n", 1,
     "empty: route 5, position 10: the route has no customer\n"
     "cost: 793.000000\ndepots: 5\nrejected: 1 violation\n"},
    {"HeaderCounts", "rules.txt", "10",
     "#sequence of 8 customers and 3 depots:\n0 1 5 0 2 4 0 3 0 6 \n", 1,
     "header: announces 8 customers, the instance has 7 nodes\n"
     "header: announces 3 depots, the sequence holds 4 routes\n"
     "cost: 783.000000\ndepots: 4\nrejected: 2 violations\n"},
    {"LastHeaderDecides", "rules.txt", "10",
     "#sequence of 7 customers and 1 depots:\n0 6 5 4 \nbest 783 depots 4 time 0.1\n"
     "#sequence of 7 customers and 4 depots:\r\n0 1 5 0 2 4 0 3 0 6 \r\ntime:0.1\r\n",
     0, "cost: 783.000000\ndepots: 4\nfeasible\n"},
    {"ExpectFinal",
     "rules.txt",
     "10",
     "Final solution: 783.000000 Depots: 4 time: 0.1\nTot: 4000783.000000\nDepots: 4\n"
     "#sequence of 7 customers and 4 depots:\n0 1 5 0 2 4 0 3 0 6 \ntime:0.1\n",
     0,
     "cost: 783.000000\ndepots: 4\nfeasible\n",
     {"--expect-final"}},
    {"ExpectedFiguresDiffer",
     "rules.txt",
     "10",
     "0 1 5 0 2 4 0 3 0 6",
     1,
     "expected-cost: reported 783.5, recomputed 783.000000\n"
     "expected-depots: reported 5, recomputed 4\n"
     "cost: 783.000000\ndepots: 4\nrejected: 2 violations\n",
     {"--expect-cost", "783.5", "--expect-depots", "5"}},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolsCheckSolutionRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ToolsCheckSolutionRules, ReportsTheRuleCostAndRoutes) {
    const RuleCase& c = GetParam();
    const RunResult run =
        runChecker(fixturePath(std::string("tools/") + c.instance), c.service, c.input, c.extra);
    // (the distance has tests of its own)
    EXPECT_EQ(withoutLines(run.out, "distance: "), c.output);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolsCheckSolutionRules, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
