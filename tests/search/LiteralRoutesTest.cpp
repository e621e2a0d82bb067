// The plain evaluation the engine is checked against, on hand-worked cases:
// each rule at its boundary, and the costs.
#include <gtest/gtest.h>

#include "LiteralRoutes.h"
#include "SearchTestSupport.h"

namespace {

struct Case {
    const char* what;
    std::vector<int> sequence;
    const char* broken; // the rule broken, "" when feasible
    double cost;        // when feasible
};

// fixtures/rules.txt, service 10: travel 10 everywhere except 6 -> 2 (40);
// windows 1 [100, 200], 4 [980, 990], 5 [180, 300], 6 [30, 100], others and the
// depot [0, 1000]; 2 requires vehicle 1 (capacity 25), 3 vehicle 2 (15); demands
// 10, except 5 and 6 (0).
const Case RULES[] = {
    {"an opener leaves to arrive at its window's start", {0, 1}, "", 30},
    {"waiting for a window", {0, 2, 1}, "", 120},
    {"arrival exactly at a window's start", {0, 2, 6}, "", 50},
    {"travel read in its direction", {0, 6, 2}, "", 80},
    {"two routes", {0, 1, 0, 2}, "", 60},
    {"arrival exactly at a window's end", {0, 5, 1}, "window", 0},
    {"a route bound to another vehicle", {0, 2, 3}, "vehicle", 0},
    {"the capacity of the bound vehicle", {0, 3, 1}, "capacity", 0},
    {"the duration limit after waiting", {0, 1, 4}, "duration", 0},
    {"a return exactly at the depot's close", {0, 4}, "return", 0},
    {"the return of a route before the last", {0, 4, 0, 2}, "return", 0},
    {"a node twice", {0, 2, 0, 2}, "not a node or repeated", 0},
};

// fixtures/tiny-spaced.txt: nodes 1 and 3 are the visits of customer 1, a day
// apart at least; 1 opens at 10, 3 at 1500, or 3 at 1500 and then 1 at 2000.
const Case SPACING[] = {
    {"a day apart in two routes", {0, 1, 0, 3}, "", 60},
    {"a day apart, the later route first", {0, 3, 0, 1}, "", 60},
    {"less than a day apart in one route", {0, 3, 1}, "spacing", 0},
};

void expectCases(const char* fixture, const Case* cases, std::size_t count) {
    search_test::Instance instance(search_test::fixtureText(fixture), 10);
    for (std::size_t k = 0; k < count; k++) {
        const Case& c = cases[k];
        const literal_routes::Evaluation e = literal_routes::evaluate(instance.P(), c.sequence);
        EXPECT_EQ(e.feasible, c.broken[0] == 0) << c.what << ": " << e.broken;
        if (e.feasible) {
            EXPECT_DOUBLE_EQ(e.cost, c.cost) << c.what;
        } else {
            EXPECT_EQ(e.broken.rfind(c.broken, 0), 0u) << c.what << ": " << e.broken;
        }
    }
}

TEST(LiteralRoutes, HandWorkedCases) {
    expectCases("rules.txt", RULES, std::size(RULES));
    expectCases("tiny-spaced.txt", SPACING, std::size(SPACING));
}

} // namespace
