// The random-proportional rule of mmas: the roulette, the uniform fallback that
// reuses q, the list rule without fallback, and exactly one draw per call.
#include <gtest/gtest.h>

#include "Ant.h"
#include "ColonyFixture.h"
#include "colonyState.h"

using namespace colony_test;

namespace {

// Seeds and their first draw q.
constexpr int Q09 = 11532;
// Against SHARES, whose total is 4, this draw gives 0.45 * 4 = 1.8, past the running sum 1 but not
// 2, so node 2 is chosen.
constexpr int Q45 = 57504;
// With a trail of 4 on node 2 and 1 elsewhere, the weights sum to 7 and 0.70 * 7 = 4.9 falls below
// the running sum 5, so node 2 wins. Without the trail, 0.70 * 4 = 2.8 picks node 3.
constexpr int Q70 = 89449;

// The vectors are indexed by node. Entry 0 is the depot, which the rule must not choose even where
// it is marked feasible.
const std::vector<double> ONES{1, 1, 1, 1, 1};
// With a total of 0 the full rule falls back to a uniform choice, while the list rule returns -1.
const std::vector<double> ZEROS{0, 0, 0, 0, 0};
const std::vector<double> SHARES{0, 1, 1, 2, 0}; // running sums 1, 2, 4, 4
const std::vector<bool> ALL{true, true, true, true, true};
const std::vector<bool> NONE{false, false, false, false, false};
// The depot stays feasible here, so the cases with this vector also show that it isn't counted as
// a second candidate.
const std::vector<bool> ONLY_3{true, false, false, true, false};

// clang-format off
const RuleCase CASES[] = {
    // name, options, seed, eta, trail, feasible, served, list, expected
    {"roulette: 0.09 * 4 falls in the first share", {}, Q09, SHARES, ONES, ALL, NONE, {}, 1},
    {"roulette: 0.45 * 4 falls in the second share", {}, Q45, SHARES, ONES, ALL, NONE, {}, 2},
    {"roulette: 0.70 * 4 falls in the third share", {}, Q70, SHARES, ONES, ALL, NONE, {}, 3},
    {"visited and infeasible nodes are excluded", {}, Q09, SHARES, ONES, {true, false, true, true, true},
        {false, false, true, false, false}, {}, 3},
    {"zero weights: uniform, rank above 0.45 * 4", {}, Q45, ZEROS, ONES, ALL, NONE, {}, 2},
    {"zero weights: uniform, rank above 0.70 * 4", {}, Q70, ZEROS, ONES, ALL, NONE, {}, 3},
    {"a single eligible node by the roulette", {}, Q70, ONES, ONES, ONLY_3, NONE, {}, 3},
    {"a single eligible node by the fallback", {}, Q70, ZEROS, ONES, ONLY_3, NONE, {}, 3},
    {"no eligible node", {}, Q45, ONES, ONES, {true, false, false, false, false}, NONE, {}, -1},
    {"the trail enters the weight", {}, Q70, ONES, {1, 1, 4, 1, 1}, ALL, NONE, {}, 2},
    {"alpha 0 ignores the trail", {"-alpha", "0"}, Q70, ONES, {1, 1, 4, 1, 1}, ALL, NONE, {}, 3},
    {"eta 0 with exponent 0 weighs 1", {"-beta", "0"}, Q45, ZEROS, ONES, ALL, NONE, {}, 2},
    {"a negative total chooses only eligible nodes", {}, Q45, {0, -1, 5, -1, 5}, ONES,
        {true, true, false, true, false}, NONE, {}, 1},
    {"list: roulette over the slots", {}, Q70, SHARES, ONES, ALL, NONE, {3, 1, 2, 0}, 1},
    {"list: a served node's slot is excluded", {}, Q09, SHARES, ONES, ALL, {false, true, false, false, false},
        {1, 3, 2}, 3},
    {"list: zero weights choose nothing", {}, Q45, ZEROS, ONES, ALL, NONE, {1, 2, 3, 4}, -1},
    {"list: no eligible node", {}, Q45, ONES, ONES, ALL, {false, false, true, false, false}, {2, 0, 0}, -1},
    {"list: a negative total chooses only eligible nodes", {}, Q45, {0, -1, 5, -1, 5}, ONES,
        {true, true, false, true, false}, NONE, {2, 3, 0, 1}, -1},
};
// clang-format on

class MmasRule : public RuleTest {};

// The 1 is the number of draws expected in each case, including those that fall back or find no
// eligible node: a rule that drew again, or skipped its draw, would shift all later choices of a
// run.
TEST_F(MmasRule, ChoosesAsTheRuleSaysWithOneDrawPerCall) {
    for (const RuleCase& c : CASES)
        expectChoice(c, 1);
}

} // namespace
