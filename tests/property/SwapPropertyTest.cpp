// The fast swap evaluation and feasibility test against their plain first forms
// on random instances (several windows, multi-visit day spacing, required
// vehicles, asymmetric travel times) and random solutions (complete or not,
// single-customer routes, consecutive depots, rule-breaking states): the same
// answers and the same state after every call.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "LiteralSolution.h"
#include "PropertySupport.h"
#include "RandomSwap.h"
#include "Swap.h"
#include "SwapEvaluation.h"
#include "nearestNeighbor.h"

using namespace property;

namespace {

constexpr int INSTANCES = 150;

// Two solutions with the same state.
struct Twins {
    Solution fast;
    Solution plain;
    Twins(Control& control, Problem* P)
        : fast(nullptr, control, P, P->numberOfCustomers),
          plain(nullptr, control, P, P->numberOfCustomers) {}
    void write(const std::vector<int>& seq) {
        writeSequence(fast, seq);
        writeSequence(plain, seq);
    }
};

// How the fast solution's exchanges are evaluated: with one evaluation kept
// over all of an instance's rounds, across the writes between them (which the
// solution's revision must invalidate), or afresh at every call.
enum class Keeping { AcrossWrites, Afresh };

class SwapProperty : public ::testing::TestWithParam<Keeping> {};

TEST_P(SwapProperty, RandomExchangesGiveTheSameAnswerAndState) {
    std::mt19937 rng(20261221);
    auto control = makeControl();
    long long accepted = 0, removals = 0, calls = 0;
    for (int k = 0; k < INSTANCES; k++) {
        const InstanceShape shape = randomShape(rng);
        auto P = makeProblem(shape, rng);
        Twins t(*control, P.get());
        Solution source(nullptr, *control, P.get(), P->numberOfCustomers);
        std::unique_ptr<SwapEvaluation> kept;
        if (GetParam() == Keeping::AcrossWrites)
            kept = std::make_unique<SwapEvaluation>(t.fast);
        for (int round = 0; round < 8; round++) {
            if (round >= 6) {
                // A copy of another solution, as the colonies keep their best.
                writeSequence(source, randomSequence(*P, rng, round == 6));
                t.fast.copySolution(source);
                t.plain.copySolution(source);
                t.fast.inserted = t.plain.inserted = source.inserted;
            } else if (round % 3 == 2) {
                // A constructed solution, whose exchanges are often taken.
                Random r1(round + k), r2(round + k);
                randomizedNearestNeighbor(&r1, t.fast);
                randomizedNearestNeighbor(&r2, t.plain);
            } else {
                t.write(randomSequence(*P, rng, round % 3 == 0));
            }
            ASSERT_EQ(stateOf(t.fast), stateOf(t.plain));
            for (int e = 0; e < 60; e++) {
                const int L = t.fast.inserted + t.fast.noDepots;
                if (L < 3)
                    break;
                const int i = std::uniform_int_distribution<int>(2, L - 1)(rng);
                const int depotsBefore = t.fast.noDepots;
                const bool a = t.fast.ComputeCostSwap(i);
                const bool b = literal::computeCostSwap(t.plain, i);
                calls++;
                ASSERT_EQ(a, b) << "instance " << k << " round " << round << " exchange at " << i;
                ASSERT_EQ(stateOf(t.fast), stateOf(t.plain))
                    << "instance " << k << " exchange at " << i;
                accepted += a;
                removals += a && t.fast.noDepots < depotsBefore;
            }
        }
    }
    // The draw must reach both kinds of outcome, route removals among them.
    EXPECT_GT(accepted, 100);
    EXPECT_LT(accepted, calls);
    EXPECT_GT(removals, 0);
}

INSTANTIATE_TEST_SUITE_P(Evaluations, SwapProperty,
                         ::testing::Values(Keeping::AcrossWrites, Keeping::Afresh),
                         [](const ::testing::TestParamInfo<Keeping>& info) {
                             return info.param == Keeping::AcrossWrites ? "KeptAcrossWrites"
                                                                        : "Afresh";
                         });

TEST(SwapProperty, SweepsOfConstructedSolutionsAgree) {
    std::mt19937 rng(7);
    auto control = makeControl();
    for (int k = 0; k < INSTANCES; k++) {
        auto P = makeProblem(randomShape(rng), rng);
        Twins t(*control, P.get());
        Random r1(k + 1), r2(k + 1);
        randomizedNearestNeighbor(&r1, t.fast);
        randomizedNearestNeighbor(&r2, t.plain);
        ASSERT_EQ(stateOf(t.fast), stateOf(t.plain));
        Swap(nullptr, *control, t.fast);
        literal::swapSweep(t.plain);
        ASSERT_EQ(stateOf(t.fast), stateOf(t.plain)) << "instance " << k;
    }
}

TEST(FeasibilityProperty, AppendTestsAgreeWithTheScan) {
    std::mt19937 rng(99);
    auto control = makeControl();
    long long feasible = 0, tests = 0, lateReturns = 0;
    for (int k = 0; k < INSTANCES; k++) {
        auto P = makeProblem(randomShape(rng), rng);
        Solution sol(nullptr, *control, P.get(), P->numberOfCustomers);
        for (int round = 0; round < 4; round++) {
            const std::vector<int> seq = randomSequence(*P, rng, false);
            // Every prefix: the test at the next position, for every node.
            for (std::size_t len = 1; len <= seq.size(); len++) {
                writeSequence(sol, std::vector<int>(seq.begin(), seq.begin() + len));
                const int i = static_cast<int>(len);
                for (int j = 0; j < P->numberOfCustomers; j++) {
                    const int fast = sol.checkFeasibility(j, i);
                    const bool flag = sol.feasible[j];
                    const int plain = literal::checkFeasibility(sol, j, i);
                    ASSERT_EQ(fast, plain)
                        << "instance " << k << " node " << j << " position " << i;
                    ASSERT_EQ(flag, sol.feasible[j]);
                    feasible += fast >= 0;
                    // refused only because the route could not close in time
                    lateReturns += fast < 0 && literal::windowWithoutReturn(sol, j, i) >= 0;
                    tests++;
                }
            }
        }
    }
    EXPECT_GT(feasible, tests / 20);
    EXPECT_GT(lateReturns, tests / 1000);
}

} // namespace
