#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "Problem.h"
#include "TestSupport.h"

namespace {

using testing_support::fixturePath;

std::vector<int> row(const int* values, int size) {
    return std::vector<int>(values, values + size);
}

// Windows of one node as (start, end) pairs, all W of them.
std::vector<std::pair<double, double>> windows(const Problem& p, int node) {
    std::vector<std::pair<double, double>> result;
    for (int w = 0; w < p.maxTW; w++)
        result.emplace_back(p.startTW[node][w], p.endTW[node][w]);
    return result;
}

class FoundationProblemFile : public testing::Test {
  protected:
    // Reads a fixture of this area with a service time of 10 minutes.
    static std::unique_ptr<Problem> load(const std::string& name) {
        const std::string path = fixturePath("foundation/" + name);
        std::ifstream in(path);
        return std::make_unique<Problem>(in, 10, path);
    }
};

// Records: 1 visit (one window, then a pair with a start but no end), 2 visits
// with 3 windows, 3 visits with 5 windows, 3 visits with 4 windows.
TEST_F(FoundationProblemFile, EveryVisitBecomesANode) {
    const auto p = load("expansion.txt");
    EXPECT_EQ(p->numberOfCustomers, 10); // 1 + 1 + 2 + 3 + 3
    EXPECT_EQ(p->numberOfVehicles, 2);
    EXPECT_EQ(p->maxTW, 5);
    EXPECT_EQ(p->maxVisits, 3);
    EXPECT_EQ(p->service, 10);
    EXPECT_EQ(row(p->original, 10), (std::vector<int>{0, 1, 2, 3, 4, 2, 3, 3, 4, 4}));
    EXPECT_EQ(row(p->demand, 10), (std::vector<int>{0, 40, 30, 10, 40, 30, 10, 10, 40, 40}));
    EXPECT_EQ(row(p->vehicle, 10), (std::vector<int>{0, 0, 2, 0, 1, 2, 0, 0, 1, 1}));
    EXPECT_EQ(row(p->visits, 10), (std::vector<int>{0, 1, 2, 3, 3, 2, 3, 3, 3, 3}));
    EXPECT_EQ(row(p->numberOfTW, 10), (std::vector<int>{1, 1, 2, 2, 2, 1, 2, 1, 2, 0}));
}

TEST_F(FoundationProblemFile, WindowsAreSharedOutInFileOrder) {
    using W = std::vector<std::pair<double, double>>;
    const auto p = load("expansion.txt");
    // A single visit keeps every pair as read, the absent (700, 0) included.
    EXPECT_EQ(windows(*p, 1), (W{{480, 900}, {700, 0}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(windows(*p, 2), (W{{100, 200}, {300, 400}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(windows(*p, 5), (W{{500, 600}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(windows(*p, 3), (W{{10, 20}, {30, 40}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(windows(*p, 6), (W{{50, 60}, {70, 80}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(windows(*p, 7), (W{{90, 100}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(windows(*p, 4), (W{{1000, 1100}, {1200, 1300}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(windows(*p, 8), (W{{1400, 1500}, {1600, 1700}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(windows(*p, 9), (W(5, {0, 0}))); // 4 windows for 3 visits: nothing left
}

TEST_F(FoundationProblemFile, NodesOfOneCustomerAreRelated) {
    const auto p = load("expansion.txt");
    const int n = p->numberOfCustomers;
    for (int a = 0; a < n; a++) {
        std::vector<int> same;
        for (int b = 0; b < n; b++) {
            EXPECT_EQ(p->sameCustomer(a, b), p->original[a] == p->original[b]) << a << "," << b;
            if (p->original[a] == p->original[b])
                same.push_back(b);
            // The file's matrix is 10 i + j + 1 for customers i and j.
            EXPECT_EQ(p->distanceMatrix[a][b], 10 * p->original[a] + p->original[b] + 1)
                << a << "," << b;
        }
        EXPECT_EQ(row(p->dummy[a], static_cast<int>(same.size())), same) << "node " << a;
    }
    EXPECT_EQ(p->distanceMatrix[3][7], 34); // two visits of customer 3: its diagonal entry
    EXPECT_EQ(row(p->dummy[6], 3), (std::vector<int>{3, 6, 7}));
}

TEST_F(FoundationProblemFile, CapacitiesAndMinimumVehicles) {
    const auto p = load("expansion.txt");
    EXPECT_EQ(row(p->capacity, 3), (std::vector<int>{100, 100, 120}));
    EXPECT_EQ(p->minVehicle, 2); // node demand 250 over the largest capacity 120
    EXPECT_EQ(p->duration, 600);
}

// Horizon 5 days. Customer 1 (2 visits) chains with the spacing added in minutes;
// customer 2's windows follow one another; customer 3 fails on the strict "end >"
// test; customer 4 has one visit; customer 5 has 3 visits, so floor(5 / 3) = 1.
TEST_F(FoundationProblemFile, DaySpacing) {
    const auto p = load("spacing.txt");
    ASSERT_EQ(p->numberOfCustomers, 11);
    EXPECT_EQ(row(p->original, 11), (std::vector<int>{0, 1, 2, 3, 4, 5, 1, 2, 3, 5, 5}));
    EXPECT_EQ(row(p->distDays, 11), (std::vector<int>{0, 2, 0, 0, 0, 1, 2, 0, 0, 1, 1}));
}

// A two-customer instance whose largest travel time is maxDist.
std::string instanceWithLargestDistance(const std::string& maxDist) {
    return "2 1 1\n0 0 0 0 0 1440\n1 5 0 1 0 1440\n0 " + maxDist + "\n1 0\n100\n";
}

TEST(FoundationProblem, DurationIsTwiceTheLargestDistanceRoundedUpAtLeast600) {
    const std::pair<const char*, int> cases[] = {{"250", 600}, {"301", 602},   {"300.5", 601},
                                                 {"300", 600}, {"300.2", 601}, {"0", 600}};
    for (const auto& [maxDist, duration] : cases) {
        std::istringstream in(instanceWithLargestDistance(maxDist));
        const Problem p(in, 5, "memory");
        EXPECT_EQ(p.duration, duration) << "largest distance " << maxDist;
    }
}

} // namespace
