// ils on tiny instances whose optimum an exhaustive search finds: it must end
// with the optimum's routes and cost (fewer routes first, then route time), on
// the hand-checked fixtures and on random instances with several windows,
// spaced visits, required vehicles and asymmetric travel times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <regex>
#include <string>

#include "Exhaustive.h"
#include "SearchTestSupport.h"
#include "TestSupport.h"

namespace {

struct Final {
    bool found = false;
    double cost = 0;
    int routes = 0;
};

// The "Final solution:" figures of an ils run on the instance file.
Final runIls(const std::string& file, double service, int seed) {
    setenv("TEST_CPU_CLOCK_STEP", "0.0005", 1);
    const testing_support::RunResult run =
        testing_support::runProgram("ils", {"-i", file, "-ST", std::to_string(service), "-t", "0.5",
                                            "-s", std::to_string(seed)});
    unsetenv("TEST_CPU_CLOCK_STEP");
    Final f;
    std::smatch m;
    static const std::regex line(R"(Final solution: ([0-9.e+-]+) Depots: ([0-9]+))");
    if (run.status == 0 && std::regex_search(run.out, m, line)) {
        f.found = true;
        f.cost = std::stod(m[1]);
        f.routes = std::stoi(m[2]);
    }
    return f;
}

// Returns whether the instance has a solution (and so was compared).
bool expectOptimum(search_test::Instance& instance, double service, int seed) {
    const exhaustive::Optimum best = exhaustive::solve(instance.P());
    if (!best.found)
        return false; // no solution keeps every rule: nothing to compare
    const Final f = runIls(instance.file, service, seed);
    EXPECT_TRUE(f.found);
    EXPECT_EQ(f.routes, best.routes) << search_test::textOf(best.sequence);
    EXPECT_NEAR(f.cost, best.cost, 1e-5) << search_test::textOf(best.sequence);
    return true;
}

TEST(IlsOptimum, OnTheHandCheckedFixtures) {
    for (const char* file : {"tiny-opener.txt", "tiny-spaced.txt", "tiny-spaced-tight.txt"}) {
        SCOPED_TRACE(file);
        search_test::Instance instance(search_test::fixtureText(file), 10);
        EXPECT_TRUE(expectOptimum(instance, 10, 1));
    }
}

TEST(IlsOptimum, OnRandomTinyInstances) {
    std::mt19937 rng(20261231);
    int compared = 0; // instances small enough and with a solution
    for (int k = 0; k < 24; k++) {
        const bool asymmetric = k % 2 == 1;
        const property::InstanceShape shape =
            search_test::shape(4 + k % 3, 2, 1 + k % 3, 2, 0.3, 0.3, asymmetric, 10);
        const std::string text = search_test::spacedInstanceText(shape, rng);
        SCOPED_TRACE("instance " + std::to_string(k) + ":\n" + text);
        search_test::Instance instance(text, 10);
        if (instance.P().numberOfCustomers > 8)
            continue; // beyond what the exhaustive search tries quickly
        compared += expectOptimum(instance, 10, k + 1) ? 1 : 0;
    }
    EXPECT_GE(compared, 12); // the random instances must mostly be tried, not skipped
}

} // namespace
