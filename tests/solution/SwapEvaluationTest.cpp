// ComputeCostSwap: the exchange, the route removal, the judgement and the copy-back.
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Random.h"
#include "SolutionTestSupport.h"
#include "TestSupport.h"
#include "nearestNeighbor.h"

namespace {

using solution_test::appendSequence;
using solution_test::buildComplete;
using solution_test::evaluate;
using solution_test::fileProblem;
using solution_test::fixtureProblem;
using solution_test::sequenceOf;
using solution_test::TestRun;

// Per-position state of positions 0 .. length - 1, and the totals.
struct Snapshot {
    // Holds copies, so a later change to the solution leaves the snapshot as it was.
    std::vector<int> nodes, vehicle, load, window;
    std::vector<double> start;
    int noDepots;
    double cost;
    int inserted;

    // With totNodes as the length, the positions after the sequence are compared too. With the
    // sequence's own length, whatever lies behind it is ignored.
    Snapshot(const Solution& s, int length)
        : noDepots(s.noDepots), cost(s.costSoFar), inserted(s.inserted) {
        for (int p = 0; p < length; p++) {
            nodes.push_back(s[p]);
            vehicle.push_back(s.vehicleUsed[p]);
            load.push_back(s.tot_quantity[p]);
            window.push_back(s.twUsed[p]);
            start.push_back(s.startService[p]);
        }
    }
    bool operator==(const Snapshot& o) const {
        // Costs and start times are compared exactly, without a tolerance. The feasible flags,
        // currentTime and the provisional arrays are left out, so an exchange may change those and
        // still compare equal.
        return nodes == o.nodes && vehicle == o.vehicle && load == o.load && window == o.window &&
               start == o.start && noDepots == o.noDepots && cost == o.cost &&
               inserted == o.inserted;
    }
};

// The state a construction leaves for seq, built in a solution of its own.
Snapshot builtFor(Control& control, Problem& P, const std::vector<int>& seq, bool complete) {
    // A separate solution on the same instance keeps the one under test untouched and free of
    // leftovers from earlier sequences.
    Solution fresh(nullptr, control, &P, P.numberOfCustomers);
    if (complete)
        buildComplete(fresh, seq);
    else
        appendSequence(fresh, seq);
    return Snapshot(fresh, static_cast<int>(seq.size()));
}

struct SwapCase {
    const char* what;
    // Must itself be feasible in the edited instance, since buildComplete reports a refused
    // customer as a test failure.
    std::vector<int> seq;               // a complete solution of swap.txt
    int i;                              // exchange positions i - 1 and i
    std::function<void(Problem&)> edit; // changes to the instance, or empty
    std::vector<int> result;            // the sequence afterwards; empty: rejected
};

// swap.txt (service 0): every travel time is 10 except d(1,2) = 100.
const SwapCase SWAP_CASES[] = {
    {"one-customer route moved to the next route: fewer routes at a higher cost",
     {0, 1, 0, 2, 3},
     2,
     {},
     {0, 1, 2, 3}},
    {"one-customer last route joins the previous one, trailing depot dropped",
     {0, 2, 1, 0, 3},
     4,
     {},
     {0, 2, 1, 3}},
    {"inner one-customer route moved to the previous route",
     {0, 1, 0, 2, 0, 3},
     3,
     {},
     {0, 1, 2, 0, 3}},
    {"inner one-customer route moved to the next route",
     {0, 1, 0, 2, 0, 3},
     4,
     {},
     {0, 1, 0, 2, 3}},
    {"same routes, strictly lower cost", {0, 1, 2, 3}, 3, {}, {0, 1, 3, 2}},
    {"same routes, equal cost", {0, 1, 0, 2, 3}, 4, {}, {}},
    {"same routes, higher cost", {0, 1, 3, 2}, 2, {}, {}},
    {"fewer routes but a window missed",
     {0, 1, 0, 2, 3},
     2,
     [](Problem& P) { P.endTW[2][0] = 50; },
     {}},
    {"fewer routes but over capacity",
     {0, 1, 0, 2, 3},
     2,
     [](Problem& P) { P.capacity[0] = 5; },
     {}},
};

// GoogleTest finds this by its name and argument types and would otherwise print the parameter's
// raw bytes.
void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << c.what;
}

class SolutionSwapEvaluation : public ::testing::TestWithParam<SwapCase> {};

TEST_P(SolutionSwapEvaluation, TakesOverOnlyABetterFeasibleExchange) {
    const SwapCase& c = GetParam();
    TestRun run;
    Problem& P = fixtureProblem("swap.txt", 0);
    // The instance is edited before any solution of it exists, as a read instance is.
    if (c.edit)
        c.edit(P);
    Solution sol(nullptr, run.control(), &P, P.numberOfCustomers);
    buildComplete(sol, c.seq);
    // Covers all positions, so a rejected exchange that disturbs even an unused position is
    // noticed.
    const Snapshot before(sol, sol.totNodes);

    // Fewer routes win whatever the cost. Exchanging at 2 in 0 1 0 2 3 raises the travel from 20 +
    // 30 = 50 to 10 + 100 + 10 + 10 = 130 and is still accepted. With equal routes the cost must
    // drop strictly, as from 130 to 40 when 0 1 2 3 becomes 0 1 3 2.
    const bool accepted = sol.ComputeCostSwap(c.i);

    // Stops the test on a wrong answer, because the checks that follow depend on which way the
    // exchange went.
    ASSERT_EQ(accepted, !c.result.empty()) << c.what;
    if (!accepted) {
        EXPECT_TRUE(Snapshot(sol, sol.totNodes) == before) << c.what;
        return;
    }
    EXPECT_EQ(sequenceOf(sol), c.result) << c.what;
    EXPECT_DOUBLE_EQ(sol.costSoFar, evaluate(P, c.result).cost) << c.what;
    const int length = static_cast<int>(c.result.size());
    // Loads, vehicles, windows and start times must equal those of a fresh construction. The
    // comparison ends with the new sequence, since a removed route leaves old entries behind it.
    EXPECT_TRUE(Snapshot(sol, length) == builtFor(run.control(), P, c.result, true)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Exchanges, SolutionSwapEvaluation, ::testing::ValuesIn(SWAP_CASES),
                         [](const auto& info) { return solution_test::caseName(info.param.what); });

// An unfinished solution is evaluated over the positions it holds; whatever an
// earlier, longer sequence left after them counts as the depot.
TEST(SolutionSwapEvaluationIncomplete, WorksOnTheHeldPositionsOnly) {
    struct Case {
        const char* what;
        std::vector<int> earlier; // the longer solution held before
        std::vector<int> seq;     // the unfinished one
        int i;
        std::vector<int> result;
    };
    const Case cases[] = {
        {"exchange within the held positions", {0, 1, 2, 3}, {0, 1, 2}, 2, {0, 2, 1}},
        {"the leftover after the end is the depot", {0, 1, 0, 2, 3}, {0, 1, 0, 2}, 3, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        TestRun run;
        Problem& P = fixtureProblem("swap.txt", 0);
        Solution sol(nullptr, run.control(), &P, P.numberOfCustomers);
        // The longer sequence has to be built first. The second build overwrites just its own
        // positions, so node 3 stays behind the end.
        buildComplete(sol, c.earlier);
        buildComplete(sol, c.seq);
        const int held = static_cast<int>(c.seq.size());
        // In the second case position 4 still holds node 3. The exchange gives 0 1 2 0, whose last
        // depot is dropped, and node 3 must neither join the sequence nor be overwritten.
        const std::vector<int> leftover(sol.begin() + held, sol.end());

        ASSERT_TRUE(sol.ComputeCostSwap(c.i)) << c.what;
        EXPECT_EQ(sequenceOf(sol), c.result) << c.what;
        // Two customers and the leading depot make 3 in both cases. Removing a route lowers
        // noDepots and leaves inserted alone.
        EXPECT_EQ(sol.inserted, 3) << c.what;
        EXPECT_DOUBLE_EQ(sol.costSoFar, evaluate(P, c.result).cost) << c.what;
        EXPECT_EQ(std::vector<int>(sol.begin() + held, sol.end()), leftover) << c.what;
    }
}

// Every exchange of real solutions, judged against a plain evaluation of the
// exchanged sequence from scratch: the answer, and the state taken over.
TEST(SolutionSwapEvaluationReference, AgreesWithAPlainEvaluationOnBenchmarkSolutions) {
    struct Instance {
        const char* file;
        double service;
    };
    // Service times that leave some exchanges feasible on these tight instances.
    const Instance instances[] = {
        {"R101.txt", 0}, {"C101.txt", 10}, {"RC101.txt", 10}, {"multi-visit.txt", 10}};
    for (const Instance& inst : instances) {
        TestRun run;
        Problem& P = fileProblem(testing_support::examplePath(inst.file), inst.service);
        // The fixed seed makes the random rounds repeat from run to run, and each round goes on
        // drawing from the same stream.
        Random rnd(4711);
        Solution sol(&rnd, run.control(), &P, P.numberOfCustomers);
        int accepted = 0;
        for (int round = 0; round < 5; round++) {
            if (round == 0)
                nearestNeighbor(sol);
            else
                randomizedNearestNeighbor(&rnd, sol);
            if (sol.inserted < P.numberOfCustomers)
                continue; // unfinished: not searched
            // The starting solution must keep every rule, or a violation found after an exchange
            // could not be blamed on that exchange.
            ASSERT_TRUE(evaluate(P, sequenceOf(sol)).violations.empty()) << inst.file;
            // Starting at 2 keeps the leading depot in place. The bound is read again on each pass
            // because an accepted exchange may remove a route and shorten the sequence. Later
            // exchanges start from the improved solution.
            for (int i = 2; i < sol.inserted + sol.noDepots; i++) {
                const std::vector<int> seq = sequenceOf(sol);
                const solution_test::Evaluation now = evaluate(P, seq);
                const std::vector<int> next = solution_test::exchanged(seq, i);
                const solution_test::Evaluation then = evaluate(P, next);
                // An exchange cannot add a route, so the cost decides only when the counts are
                // equal. This must be worked out before ComputeCostSwap, which replaces costSoFar
                // when it accepts.
                const bool better = then.routes < now.routes || then.cost < sol.costSoFar - 1e-6;
                const bool tie =
                    then.routes == now.routes && std::abs(then.cost - sol.costSoFar) <= 1e-6;
                const bool taken = sol.ComputeCostSwap(i);
                // Within 1e-6 rounding may tip the answer either way, so a tie is not judged. If
                // it is taken, the resulting state is still checked below.
                if (!tie) {
                    ASSERT_EQ(taken, then.violations.empty() && better)
                        << inst.file << " exchange at " << i
                        << (then.violations.empty() ? "" : ": " + then.violations[0]);
                }
                if (!taken) {
                    ASSERT_EQ(sequenceOf(sol), seq) << inst.file;
                    continue;
                }
                accepted++;
                ASSERT_EQ(sequenceOf(sol), next) << inst.file << " exchange at " << i;
                ASSERT_NEAR(sol.costSoFar, then.cost, 1e-6) << inst.file;
                // noDepots leaves out the leading depot, so it is one less than the number of
                // routes.
                ASSERT_EQ(sol.noDepots + 1, then.routes) << inst.file;
                ASSERT_TRUE(Snapshot(sol, static_cast<int>(next.size())) ==
                            builtFor(run.control(), P, next, true))
                    << inst.file << " exchange at " << i;
            }
        }
        // Without this the test would also pass if every exchange were refused, and the checks of
        // the accepted state would never run.
        EXPECT_GT(accepted, 0) << inst.file;
    }
}

} // namespace
