// The pseudo-random proportional rule of acs: exploitation, exploration, the
// uniform fallback, the list rule, and exactly two draws per call, q then r.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>

#include "Ant.h"
#include "ColonyFixture.h"
#include "colonyState.h"

using namespace colony_test;

namespace {

// Seeds and their first two draws (q, r).
constexpr int Q09_R89 = 11532;  // q 0.090, r 0.894
// With q 0.89 and r 0.11 swapped in size against the seed above, a rule that drew them in the
// wrong order would take the other branch at a rate of 0.5.
constexpr int Q89_R11 = 113740; // q 0.890, r 0.108
constexpr int Q45_R95 = 57504;  // q 0.450, r 0.949
constexpr int Q70_R92 = 89449;  // q 0.700, r 0.924

// One entry per node, the depot first; the lists serve as weights, trail rows or flags depending
// on the column of the case table.
const std::vector<double> ONES{1, 1, 1, 1, 1};
const std::vector<double> ZEROS{0, 0, 0, 0, 0};
const std::vector<bool> ALL{true, true, true, true, true};
const std::vector<bool> NONE{false, false, false, false, false};
// The rule exploits when r is at most the rate. As r is never above 1 or below 0, a rate of 1
// makes every call exploit and a rate of -1 makes every call explore, whatever the seed.
const std::vector<std::string> EXPLOIT{"-expl", "1"};
const std::vector<std::string> EXPLORE{"-expl", "-1"};

// clang-format off
const RuleCase CASES[] = {
    // name, options, seed, eta, trail, feasible, served, list, expected
    {"exploitation takes the largest weight", EXPLOIT, Q45_R95, {0, .2, .5, .3, .1}, ONES, ALL, NONE, {}, 2},
    {"equal largest weights: the lower node", EXPLOIT, Q45_R95, {0, .5, .2, .5, .1}, ONES, ALL, NONE, {}, 1},
    {"the trail enters the weight", EXPLOIT, Q45_R95, ONES, {1, 1, 4, 1, 1}, ALL, NONE, {}, 2},
    {"alpha 0 ignores the trail", {"-expl", "1", "-alpha", "0"}, Q45_R95, ONES, {1, 1, 4, 1, 1}, ALL, NONE, {}, 1},
    {"visited and infeasible nodes are no candidates", EXPLOIT, Q45_R95, {0, 9, .1, 9, .2}, ONES,
        {true, true, true, false, true}, {false, true, false, false, false}, {}, 4},
    {"zero weights, exploiting: uniform, rank above 0.45 * 4", EXPLOIT, Q45_R95, ZEROS, ONES, ALL, NONE, {}, 2},
    {"zero weights, exploiting: uniform, rank above 0.70 * 4", EXPLOIT, Q70_R92, ZEROS, ONES, ALL, NONE, {}, 3},
    {"roulette: 0.09 * 4 falls in the first share", EXPLORE, Q09_R89, {0, 1, 1, 2, 0}, ONES, ALL, NONE, {}, 1},
    {"roulette: 0.45 * 4 falls in the second share", EXPLORE, Q45_R95, {0, 1, 1, 2, 0}, ONES, ALL, NONE, {}, 2},
    {"roulette: 0.70 * 4 falls in the third share", EXPLORE, Q70_R92, {0, 1, 1, 2, 0}, ONES, ALL, NONE, {}, 3},
    {"zero weights, exploring: uniform", EXPLORE, Q45_R95, ZEROS, ONES, ALL, NONE, {}, 2},
    // r (0.894) above 0.5 explores with q (0.090); the other order would exploit.
    {"r decides, q spins", {"-expl", "0.5"}, Q09_R89, {0, .1, .1, .1, .5}, ONES, ALL, NONE, {}, 1},
    // r (0.108) up to 0.5 exploits; the other order would explore with q 0.108.
    {"r decides, q waits", {"-expl", "0.5"}, Q89_R11, {0, .1, .1, .1, .5}, ONES, ALL, NONE, {}, 4},
    // Totals -1, -2 against q * total; the depot and node 2 hold 0 in the roulette.
    {"a negative total chooses only candidates (fallback)", EXPLORE, Q45_R95, {0, -1, 5, -1, 5}, ONES,
        {true, true, false, true, false}, NONE, {}, 1},
    {"a negative total chooses only candidates (roulette)", EXPLORE, Q70_R92, {0, -1, 5, -1, 5}, ONES,
        {true, true, false, true, false}, NONE, {}, 1},
    {"no candidate", EXPLOIT, Q45_R95, ONES, ONES, {true, false, false, false, false}, NONE, {}, -1},
    {"list: the largest weight among the listed nodes", EXPLOIT, Q45_R95, {0, .2, .9, .5, .1}, ONES, ALL, NONE,
        {3, 1, 0, 0}, 3},
    {"list: roulette over the slots", EXPLORE, Q70_R92, {0, 1, 1, 2, 0}, ONES, ALL, NONE, {3, 1, 2, 0}, 1},
    {"list: zero weights choose nothing", EXPLOIT, Q45_R95, ZEROS, ONES, ALL, NONE, {1, 2, 3, 4}, -1},
    {"list: padding slots are the depot, never chosen", EXPLORE, Q45_R95, ONES, ONES, ALL,
        {false, false, true, false, false}, {2, 0, 0, 0}, -1},
    {"list: a negative total chooses only candidates", EXPLORE, Q45_R95, {0, -1, 5, -1, 5}, ONES,
        {true, true, false, true, false}, NONE, {2, 3, 0, 1}, -1},
};
// clang-format on

class AcsRule : public RuleTest {};

// Two draws are demanded of every case, including those that return -1 or never use q, so that the
// stream stays in step whichever branch is taken. A worked list case: the slots {3, 1, 2, 0} hold
// weights 2, 1, 1, giving running sums 2, 3, 4; 0.70 * 4 = 2.8 falls in the second slot, which is
// node 1 and not node 2.
TEST_F(AcsRule, ChoosesAsTheRuleSaysWithTwoDrawsPerCall) {
    for (const RuleCase& c : CASES)
        expectChoice(c, 2);
}

TEST_F(AcsRule, ExploitationRateEqualToRExploits) {
    Random draws(Q89_R11);
    // The first draw is q and is thrown away; the second one is the r the rule will compare with
    // the rate.
    draws.next();
    const double r = draws.next();
    // Exploitation takes node 1; exploration with q 0.89 takes node 4.
    struct {
        double expl;
        // Exploring, the weights sum to 0.8 and 0.89 * 0.8 = 0.712 lies past the running sums 0.5,
        // 0.6 and 0.7, leaving node 4.
        int expected;
    } const thresholds[] = {{r, 1}, {std::nextafter(r, 0.0), 4}};
    // The rates tested are r itself and the closest double below it, so only the choice between
    // "at most" and "less than" can separate the results.
    for (const auto& t : thresholds) {
        std::ostringstream text;
        // Seventeen significant digits bring a double back unchanged from text; with fewer, the
        // two neighbouring rates could become one. The assertion on the parsed rate confirms it.
        text << std::setprecision(17) << t.expl;
        SCOPED_TRACE(text.str());
        auto control = makeControl({"-expl", text.str()});
        ASSERT_EQ(control->getEXPL(), t.expl);
        // A new stream from the same seed gives each threshold the same q and r.
        Random rnd(Q89_R11);
        Ant ant(&rnd, *control, problem.get());
        setWeights(0, {0, .5, .1, .1, .1}, 1, ONES);
        bool feasible[N] = {true, true, true, true, true};
        EXPECT_EQ(step(ant, *control, rnd, 0, {}, feasible), t.expected);
    }
}

TEST_F(AcsRule, TermsOfTheWeightAreKeptPerSlot) {
    auto control = makeControl({"-expl", "-1", "-alpha", "2", "-beta", "3", "-nu", "0.5"});
    Random rnd(Q45_R95);
    Ant ant(&rnd, *control, problem.get());
    setWeights(2, {.5, .5, .5, .5, .5}, 0.25, {3, 3, 3, 3, 3});
    bool feasible[N] = {true, true, true, true, true};
    step(ant, *control, rnd, 2, {4, 1}, feasible);
    EXPECT_DOUBLE_EQ(ant.tauij[0], 9);
    EXPECT_DOUBLE_EQ(ant.etaij[0], 0.125);
    EXPECT_DOUBLE_EQ(ant.thetaij[0], 0.5);
    EXPECT_DOUBLE_EQ(ant.roulette[0], 9 * 0.125 * 0.5);
    EXPECT_DOUBLE_EQ(ant.roulette[1], 2 * 9 * 0.125 * 0.5);
    // The source is marked as served here too, although it is node 2 and not the depot.
    EXPECT_TRUE(ant.customer_served[2]);
}

} // namespace
