// The exhaustive optimum of tiny instances, on fixtures whose optimum was
// worked out by hand.
#include <gtest/gtest.h>

#include "Exhaustive.h"
#include "LiteralRoutes.h"
#include "SearchTestSupport.h"

namespace {

struct Fixture {
    const char* file;
    double service;
    int routes;
    double cost;
    int optimal;
};

// tiny-opener: capacity 20 for demands of 10 asks for two routes; customer 2
// opens only at 100, so the route 2, 1 leaves at 90 (route time 45) where 1, 2
// waits at 2 (120); 2, 3 takes 46, 1, 3 takes 60: the optimum is 2, 1 and 3 alone,
// 45 + 30. tiny-spaced: customer 1 is visited twice (nodes 1 and 3) a whole day
// apart, customer 2 requires vehicle 2; 1 and 3 never share a route (the limit
// of 600 minutes, the spacing), and 2 joins either: 1, 2 and 2, 1 and 3, 2 take 45
// each, a single 30, so three solutions share 2 routes and 75. With vehicle 2's
// capacity 9 instead of 10 customer 2 rides alone: 3 routes, 90.
const Fixture FIXTURES[] = {
    {"tiny-opener.txt", 10, 2, 75, 1},
    {"tiny-spaced.txt", 10, 2, 75, 3},
    {"tiny-spaced-tight.txt", 10, 3, 90, 1},
};

TEST(Exhaustive, FindsTheHandCheckedOptimum) {
    for (const Fixture& f : FIXTURES) {
        SCOPED_TRACE(f.file);
        search_test::Instance instance(search_test::fixtureText(f.file), f.service);
        const exhaustive::Optimum best = exhaustive::solve(instance.P());
        ASSERT_TRUE(best.found);
        EXPECT_EQ(best.routes, f.routes);
        EXPECT_NEAR(best.cost, f.cost, 1e-9);
        EXPECT_EQ(best.optimal, f.optimal);
        const literal_routes::Evaluation e = literal_routes::evaluate(instance.P(), best.sequence);
        EXPECT_TRUE(e.feasible) << e.broken;
        EXPECT_EQ(e.routes, best.routes);
        EXPECT_EQ(e.cost, best.cost);
        EXPECT_EQ(static_cast<int>(best.sequence.size()),
                  instance.P().numberOfCustomers + best.routes - 1);
    }
}

// An instance no solution fits: a customer that requires a vehicle whose
// capacity is below its demand.
TEST(Exhaustive, ReportsAnInstanceWithoutSolution) {
    const std::string text = "3 2 1\n"
                             "0 0 0 0 0 1000\n"
                             "1 5 0 1 0 1000\n"
                             "2 15 2 1 0 1000\n"
                             "0 10 10\n10 0 5\n10 5 0\n"
                             "20 10\n";
    search_test::Instance instance(text, 10);
    EXPECT_FALSE(exhaustive::solve(instance.P()).found);
}

} // namespace
