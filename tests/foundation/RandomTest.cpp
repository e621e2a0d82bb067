/*
 * Checks a multiplicative generator, whose state becomes 16807 * state mod (2^31 - 1), against
 * values worked out beforehand, and then the shuffle built on it. Each test seeds its own Random,
 * so no state passes between tests. Expected states are scaled by the generator's own factor,
 * which lets doubles be compared exactly.
 */
#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "Random.h"

namespace {

// The value next() returns for the state x.
double drawOf(long x) {
    return Random::AM * x;
}

// 16807 squared is 282475249, still below the modulus, so the third draw is the first to need a
// reduction.
TEST(FoundationRandom, SeedOneGivesTheMinimalStandardSequence) {
    Random rnd(1);
    EXPECT_EQ(rnd.next(), drawOf(16807));
    EXPECT_EQ(rnd.next(), drawOf(16807L * 16807L));
    EXPECT_EQ(rnd.next(), drawOf(1622650073)); // 16807^3 mod (2^31 - 1)
}

TEST(FoundationRandom, NegativeSeedIsBroughtIntoRangeByTheFirstStep) {
    Random rnd(-5);
    // -5 * 16807 is -84035; adding the modulus gives the state 2147399612.
    EXPECT_EQ(rnd.next(), drawOf(Random::IM - 5 * Random::IA));
}

// These seeds are congruent to 0, and zero times 16807 stays zero, so the stream can never leave
// it.
TEST(FoundationRandom, MultiplesOfTheModulusGiveTheAllZeroStream) {
    for (int seed : {0, 2147483647, -2147483647}) {
        Random rnd(seed);
        EXPECT_TRUE(rnd.isDegenerate()) << "seed " << seed;
        for (int k = 0; k < 100; k++)
            ASSERT_EQ(rnd.next(), 0.0) << "seed " << seed << ", draw " << k;
    }
}

TEST(FoundationRandom, EveryOtherSeedStaysStrictlyInsideTheUnitInterval) {
    // INT_MIN + 1 is left out because it equals -2147483647, a multiple of the modulus. INT_MIN +
    // 2 is congruent to 1.
    for (int seed : {INT_MIN, INT_MIN + 2, -1, 1, 2147483646, 12345}) {
        Random rnd(seed);
        EXPECT_FALSE(rnd.isDegenerate()) << "seed " << seed;
        for (int k = 0; k < 10000; k++) {
            const double r = rnd.next();
            ASSERT_GT(r, 0.0) << "seed " << seed << ", draw " << k;
            ASSERT_LT(r, 1.0) << "seed " << seed << ", draw " << k;
        }
    }
}

TEST(FoundationRandom, IntMinSeedFollowsTheModularStep) {
    // 16807 * (-2^31) mod (2^31 - 1) = 2^31 - 1 - 16807
    Random rnd(INT_MIN);
    EXPECT_EQ(rnd.next(), drawOf(Random::IM - Random::IA));
}

// generate_array must draw exactly size - 1 numbers (none for 0 and 1).
TEST(FoundationRandom, GenerateArrayIsAPermutationDrawingSizeMinusOne) {
    for (int size : {0, 1, 2, 7, 50}) {
        // Equal seeds give equal streams, so the comparison after the skipped draws reveals a
        // shuffle that used too many or too few numbers.
        Random shuffled(42);
        Random reference(42);
        long* v = shuffled.generate_array(size);
        std::set<long> seen(v, v + size);
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(size)) << "size " << size;
        if (size > 0) {
            EXPECT_EQ(*seen.begin(), 0) << "size " << size;
            EXPECT_EQ(*seen.rbegin(), size - 1) << "size " << size;
        }
        delete[] v;
        for (int k = 0; k < size - 1; k++)
            reference.next();
        EXPECT_EQ(shuffled.next(), reference.next()) << "size " << size;
    }
}

// Each j is an offset from the current place: 0.747 * 6 gives 4 and swaps places 0 and 4, then
// 0.834 * 5 gives 4 and swaps 1 and 5. Next come 2 with 3 and 3 with 4; the last offset 0 changes
// nothing.
TEST(FoundationRandom, GenerateArrayIsAForwardShuffle) {
    // Draws 0.747, 0.834, 0.437, 0.621, 0.117 give j = 4, 4, 1, 1, 0.
    Random rnd(987654321);
    long* v = rnd.generate_array(6);
    EXPECT_EQ(std::vector<long>(v, v + 6), (std::vector<long>{4, 5, 3, 0, 2, 1}));
    delete[] v;
}

} // namespace
