// The fast colony routines against their plain first forms, for the program the
// test is built for (acs or mmas): ant constructions on random instances,
// trails, left-out counts, depot limits, candidate-list lengths and parameters
// give the same solution, the same trails and the same draws; the candidate
// lists and the weight terms are the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "Ant.h"
#include "ColonyFixture.h"
#include "Construction.h"
#include "LiteralColony.h"
#include "Matrix.h"
#include "PropertySupport.h"
#include "colonyState.h"
#include "trails.h"
#ifdef COLONY_IS_ACS
#include "acsTrails.h"
#else
#include "LiteralTrails.h"
#include "mmasTrails.h"
#endif

using colony_state::createNodeArrays;
using colony_state::createTrailMatrices;
using colony_state::eta;
using colony_state::find_nn;
using colony_state::IN;
using colony_state::nn;
using colony_state::pheromoneMatrix;
using colony_state::releaseColonyState;
using colony_state::theta;

using namespace property;

namespace {

#ifdef COLONY_IS_ACS
// The same hook goes to the fast and the plain construction, so both change the trails while an
// ant builds, and a hook call that is missing, extra or out of order shows in the trail
// comparison.
const Construction::ArcHook ARC_HOOK = localUpdate;
#else
// Without a hook the trails must come out of a construction just as they went in; the same
// comparison checks that.
const Construction::ArcHook ARC_HOOK = nullptr;
#endif

class ColonyProperty : public colony_test::ColonyTest {};

// Compares representations, not values: 0.0 and -0.0 differ here although == calls them equal, and
// a NaN equals a copy of itself.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Constructions with the given parts of the pruning on against the plain ones.
void constructionsMatchThePlainOnes(const Construction::Pruning& pruning) {
    // The generator is seeded inside the function, so each pruning setting meets the same
    // instances, trails and limits.
    std::mt19937 rng(4242);
    // Each row is six words, three options with their values, and instance k takes row k % 6. The
    // exponents 1, 2, 0.5, 3 and 0 are mixed so that shortcuts for particular powers are met as
    // well as the general case.
    const char* const parameterSets[][6] = {
        {"-NN", "1", "-alpha", "1", "-beta", "1"},   {"-NN", "2", "-alpha", "2", "-beta", "2"},
        {"-NN", "3", "-alpha", "0.5", "-nu", "3"},   {"-NN", "1", "-beta", "0", "-nu", "0.5"},
        {"-NN", "4", "-expl", "0.2", "-psi", "0.7"}, {"-NN", "1", "-expl", "1.5", "-nu", "1"}};
    long long complete = 0, unfinished = 0;
    for (int k = 0; k < 120; k++) {
        auto P = makeProblem(randomShape(rng), rng);
        const int n = P->numberOfCustomers;
        const auto& set = parameterSets[k % 6];
        auto control = colony_test::makeControl({set, set + 6});
        // The list length is rounded up: 10 nodes with -NN 3 give 4. It is at least 1 for a
        // positive n.
        const int len = static_cast<int>(std::ceil(static_cast<double>(n) / control->getNN()));
        find_nn(P.get(), len);
        createNodeArrays(n);
        createTrailMatrices(n);
        // Two generators with equal seeds, one for each side. Sharing one would let the first
        // construction use up the draws of the second.
        Random r1(k + 11), r2(k + 11);
        Ant fast(&r1, *control, P.get());
        Ant plain(&r2, *control, P.get());
        // One Construction serves all eight rounds of an instance, while trails and counts change
        // in between. State kept from an earlier round would make a later one differ from the
        // plain form.
        Construction construction(&r1, *control, P.get(), len, ARC_HOOK);
        construction.setPruning(pruning);
        tau0 = 0.01 * (1 + k % 3);
        for (int round = 0; round < 8; round++) {
            // About one entry in five is exactly 1.0, so equal trails are common and the order in
            // which ties are settled is tested too.
            for (int a = 0; a < n; a++)
                for (int b = 0; b < n; b++)
                    pheromoneMatrix[a][b] =
                        std::uniform_int_distribution<int>(0, 4)(rng) == 0
                            ? 1.0
                            : std::uniform_real_distribution<double>(0.001, 2)(rng);
            // IN holds the left-out counts the rules read. Most are 0, and about a quarter are
            // drawn from 0 to 40.
            for (int c = 0; c < n; c++)
                IN[c] = std::uniform_int_distribution<int>(0, 3)(rng) == 0
                            ? std::uniform_int_distribution<int>(0, 40)(rng)
                            : 0;
            // The limit runs from -1 to a little above a third of the nodes. Tight values leave
            // nodes unserved and generous ones let the ant finish, so both endings occur.
            const int depotsUsed = std::uniform_int_distribution<int>(-1, n / 3 + 1)(rng);
            // Both sides work on the one global matrix. It is saved row by row, entry (a, b) at a
            // * n + b, so that the plain construction can start from the same trails as the fast
            // one.
            std::vector<double> trailsBefore;
            for (int a = 0; a < n; a++)
                trailsBefore.insert(trailsBefore.end(), pheromoneMatrix[a], pheromoneMatrix[a] + n);

            construction.constructSolution(fast, depotsUsed);
            std::vector<double> trailsFast;
            for (int a = 0; a < n; a++) {
                trailsFast.insert(trailsFast.end(), pheromoneMatrix[a], pheromoneMatrix[a] + n);
                // The fast result is copied out first and the row then put back. In the other
                // order the result would be lost.
                std::copy(trailsBefore.begin() + a * n, trailsBefore.begin() + (a + 1) * n,
                          pheromoneMatrix[a]);
            }
            literal::constructSolution(plain, depotsUsed, &r2, *control, P.get(), len, ARC_HOOK);

            ASSERT_EQ(stateOf(*fast.currentSolution), stateOf(*plain.currentSolution))
                << "instance " << k << " round " << round;
            ASSERT_EQ(fast.customer_served, plain.customer_served);
            for (int a = 0; a < n * n; a++)
                ASSERT_TRUE(sameBits(trailsFast[a], pheromoneMatrix[a / n][a % n])) << "arc " << a;
            // Equal next draws show that both sides used up the same number of them. The check
            // itself takes one from each generator, so they stay in step for the next round.
            ASSERT_EQ(r1.next(), r2.next()) << "the draws differ";
            (fast.currentSolution->inserted == n ? complete : unfinished)++;
        }
        // The next instance can have another size, so the global arrays are released before they
        // are created again for its n.
        releaseColonyState();
    }
    // Of the 960 rounds more than 50 must end each way. Without this the test could pass while
    // hardly comparing one kind of construction.
    EXPECT_GT(complete, 50);
    EXPECT_GT(unfinished, 50);
}

TEST_F(ColonyProperty, ConstructionsGiveTheSameSolutionTrailsAndDraws) {
    constructionsMatchThePlainOnes(Construction::Pruning{});
}

// Each part of the pruning only saves work: turned off, the constructions are the same.
TEST_F(ColonyProperty, EachPruningOnlyPrunes) {
    // The cases start with the default pruning; the assignments below switch off one part in each
    // of the first four and everything in the last. They go by index, so the names and the
    // assignments must stay in the same order.
    struct Case {
        const char* off;
        Construction::Pruning pruning;
    } cases[] = {{"dead marks", {}},
                 {"deaths by time", {}},
                 {"deaths by duration", {}},
                 {"opener list", {}},
                 {"all", {}}};
    cases[0].pruning.route.deadMarks = false;
    cases[1].pruning.route.deathsByTime = false;
    cases[2].pruning.route.deathsByDuration = false;
    cases[3].pruning.openerList = false;
    cases[4].pruning = {{false, false, false}, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        // A failed ASSERT in the helper leaves the helper, not this loop, so the remaining cases
        // still run; the trace tells which one failed.
        constructionsMatchThePlainOnes(c.pruning);
    }
}

TEST_F(ColonyProperty, CandidateListsAreThoseOfTheSlotBySlotScan) {
    std::mt19937 rng(17);
    for (int k = 0; k < 60; k++) {
        auto P = makeProblem(randomShape(rng), rng);
        const int n = P->numberOfCustomers;
        // The lengths go from a single slot to more slots than there are nodes, so what fills the
        // surplus slots is compared as well. For a tiny instance n - 2 can drop below 1, and that
        // length is skipped.
        for (int len : {1, 2, (n + 1) / 2, n - 2, n, n + 3}) {
            if (len < 1)
                continue;
            find_nn(P.get(), len);
            // The plain form writes into a matrix made here, while find_nn fills the global nn;
            // separate storage keeps both results for the comparison.
            int** expected = newMatrix<int>(n, len);
            literal::find_nn(P.get(), len, expected);
            for (int i = 0; i < n; i++)
                for (int s = 0; s < len; s++)
                    ASSERT_EQ(nn[i][s], expected[i][s])
                        << "row " << i << " slot " << s << " of " << len;
            deleteMatrix(expected);
        }
    }
}

TEST_F(ColonyProperty, WeightTermsAreThePowersOfTheirValues) {
    std::mt19937 rng(5);
    auto P = makeProblem(InstanceShape{}, rng);
    auto control = colony_test::makeControl();
    Random rnd(1);
    Ant ant(&rnd, *control, P.get());
    const int n = P->numberOfCustomers;
    createTrailMatrices(n);
    // Zeros of both signs, extreme magnitudes and values next to 1 come first. The random ones are
    // a fraction in [0.5, 1) scaled by 2^-60 to 2^60, so small and large magnitudes are equally
    // likely.
    std::vector<double> values{1.0,    0.0,   -0.0,           0.5,         2.0,
                               1e-300, 1e300, 0.999999999999, 1.0000000001};
    for (int k = 0; k < 2000; k++)
        values.push_back(std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(rng),
                                    std::uniform_int_distribution<int>(-60, 60)(rng)));
    const double exponents[] = {1.0, 0.0, 2.0, 0.5, 3.0, -1.0, 1.5};
    for (double e : exponents)
        for (double x : values) {
            pheromoneMatrix[0][1] = x;
            // These local arrays hide the global eta and theta. Trail, eta and theta for node 1
            // are all x and share the exponent e, so one value tests the three terms.
            const double eta[] = {0, x};
            const double theta[] = {0, x};
            const Ant::Weights w{0, e, e, e, pheromoneMatrix, eta, theta, nullptr};
            const double weight = ant.weigh(0, 1, w);
            // The weight of the full rule's loop is the same product.
            ASSERT_TRUE(sameBits(Ant::weightOf(1, x, x, w), weight)) << x << "^" << e;
            const double expected = std::pow(x, e);
            // A trail exponent of 1 must give back the trail itself; the other terms are compared
            // with pow for each exponent. Exact bits matter because a difference in the last place
            // could tip a later choice.
            ASSERT_TRUE(sameBits(ant.tauij[0], e == 1.0 ? x : expected)) << x << "^" << e;
            ASSERT_TRUE(sameBits(ant.etaij[0], expected)) << x << "^" << e;
            ASSERT_TRUE(sameBits(ant.thetaij[0], expected)) << x << "^" << e;
        }
}

// Cubes of whole counts (left-out counts, window counts): the bits of pow's
// value over the whole range the product is taken in, at its ends and beyond.
TEST_F(ColonyProperty, CubesOfCountsArePowsValues) {
    // Up to 2^17 a cube is at most 2^51, which a double holds exactly. 208069 lies just past the
    // point where cubes exceed 2^53 and may need rounding, and the cube of 2^40 would not fit a
    // 64-bit integer. Negative counts must agree with pow too.
    std::vector<long long> counts{-1, -2, 1LL << 17, (1LL << 17) + 1, 208069, 1LL << 20, 1LL << 40};
    for (long long k = 0; k <= (1LL << 17); k++)
        counts.push_back(k);
    for (long long k : counts)
        ASSERT_TRUE(sameBits(NodeTables::cubeOfCount(k), std::pow(static_cast<double>(k), 3))) << k;
}

#ifndef COLONY_IS_ACS
// Evaporation with and without the limits, on trails with values beyond both
// limits, at the limits, zeros and infinities: the same bits as the plain loops.
TEST_F(ColonyProperty, EvaporationGivesTheSameTrails) {
    std::mt19937 rng(23);
    const double specials[] = {0.0,    -0.0,  1.0,
                               1e-300, 1e300, std::numeric_limits<double>::infinity()};
    for (int k = 0; k < 40; k++) {
        const int n = std::uniform_int_distribution<int>(1, 30)(rng);
        // The rate passes through text, as an option does, and the expected values use what getRHO
        // returns. The string has to outlive the options array, which holds a pointer into it.
        const std::string rho =
            std::to_string(std::uniform_real_distribution<double>(0.01, 0.99)(rng));
        const char* const options[] = {"-rho", rho.c_str()};
        auto control = colony_test::makeControl({options, options + 2});
        createTrailMatrices(n);
        taumax = std::uniform_real_distribution<double>(0.5, 2)(rng);
        taumin = taumax * std::uniform_real_distribution<double>(0, 1)(rng);
        std::vector<double> start;
        // Every seventh entry is a special value. Of the rest, every fifth is a limit divided by 1
        // - rho, so evaporation brings it back to about that limit, where a rounding difference
        // could change the clamping: entry 5 aims at taumax, entry 10 at taumin.
        for (int a = 0; a < n * n; a++)
            start.push_back(a % 7 == 0   ? specials[a % 6]
                            : a % 5 == 0 ? (a % 2 ? taumax : taumin) / (1 - control->getRHO())
                                         : std::uniform_real_distribution<double>(0, 3)(rng));
        for (bool withLimits : {false, true}) {
            for (int a = 0; a < n * n; a++)
                pheromoneMatrix[a / n][a % n] = start[a];
            withLimits ? evaporateClamped(*control, n) : evaporate(*control, n);
            std::vector<double> fast;
            // The fast result is taken out and the start value put back in one pass, so the plain
            // loops begin from the same trails.
            for (int a = 0; a < n * n; a++) {
                fast.push_back(pheromoneMatrix[a / n][a % n]);
                pheromoneMatrix[a / n][a % n] = start[a];
            }
            withLimits ? literal::evaporateClamped(*control, n) : literal::evaporate(*control, n);
            // Compared bit by bit, so a zero must keep its sign and the clamp must agree even for
            // values that land next to a limit.
            for (int a = 0; a < n * n; a++)
                ASSERT_TRUE(sameBits(fast[a], pheromoneMatrix[a / n][a % n])) << "entry " << a;
        }
        releaseColonyState();
    }
}
#endif

} // namespace
