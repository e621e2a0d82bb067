/*
 * Checks the search, square root and matrix helpers of util against fixed tables, std::lower_bound
 * and the memory layout itself. The layout test hands each new matrix to a template that compares
 * the row pointers, fills the cells and frees the block. Allocation failures run through
 * runInChild, since the result examined there is an exit status and the text written.
 */
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "util.h"

namespace {

struct SearchCase {
    std::vector<int> v;
    int key;
    int position;
};

TEST(FoundationUtil, BinarySearchFindsTheKeyOrMinusOne) {
    // With equal values the table pins the probing order, not just a match: a lower-bound search
    // would give 1 for {1, 2, 2, 2, 3}, where (0 + 4) / 2 gives 2.
    const SearchCase cases[] = {
        {{}, 3, -1},
        {{5}, 5, 0},
        {{5}, 4, -1},
        {{5}, 6, -1},
        {{1, 3, 5, 7, 9}, 1, 0},
        {{1, 3, 5, 7, 9}, 9, 4},
        {{1, 3, 5, 7, 9}, 7, 3},
        {{1, 3, 5, 7, 9}, 4, -1},
        {{1, 3, 5, 7, 9}, 10, -1}, // larger than every element
        {{1, 3, 5, 7, 9}, 0, -1},
        {{1, 2, 2, 2, 3}, 2, 2},    // the first match the halving meets
        {{2, 2, 2, 2, 3, 4}, 2, 2}, // (0 + 5) / 2
    };
    for (const SearchCase& c : cases)
        EXPECT_EQ(util::binarySearch(c.v, c.key), c.position) << "key " << c.key;
}

// The branch-free search against std::lower_bound: empty and one-element
// ranges, runs of equal values, keys below, between, on and above the values.
TEST(FoundationUtil, FirstNotBelowIsLowerBound) {
    // The fixed seed and the plain % keep the rounds identical on every platform; the results of
    // standard distributions may differ between libraries.
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; round++) {
        const std::size_t count = rng() % 40;
        std::vector<int> values(count);
        for (int& v : values)
            v = static_cast<int>(rng() % 30) - 10;
        std::sort(values.begin(), values.end());
        // Values lie in -10..19, so the keys reach two past either end; above all values the
        // expected index is count.
        for (int x = -12; x <= 21; x++) {
            const std::size_t expected = static_cast<std::size_t>(
                std::lower_bound(values.begin(), values.end(), x) - values.begin());
            ASSERT_EQ(util::firstNotBelow(values.data(), count, x), expected)
                << "count " << count << " x " << x;
        }
    }
    // Extreme keys would expose a comparison made by subtraction, which overflows for INT_MAX and
    // INT_MIN.
    const int extremes[] = {INT_MIN, 0, INT_MAX};
    EXPECT_EQ(util::firstNotBelow(extremes, 3, INT_MIN), 0u);
    EXPECT_EQ(util::firstNotBelow(extremes, 3, INT_MAX), 2u);
    EXPECT_EQ(util::firstNotBelow(extremes, 0, 5), 0u);
}

TEST(FoundationUtil, SqrtIsTheLargestRootNotAboveN) {
    // 46340 * 46340 is 2147395600, while 46341 squared exceeds INT_MAX, so the last rows catch a
    // root search that squares its candidates in int.
    const int cases[][2] = {{INT_MIN, 0},
                            {-5, 0},
                            {0, 0},
                            {1, 0},
                            {2, 1},
                            {3, 1},
                            {4, 2},
                            {99, 9},
                            {100, 10},
                            {101, 10},
                            {2147395599, 46339},
                            {2147395600, 46340},
                            {INT_MAX, 46340}};
    for (const auto& c : cases)
        EXPECT_EQ(util::sqrt(c[0]), c[1]) << "n " << c[0];
}

// Row i must point at cell i * m of the area right after the n row pointers.
template <typename T> void expectOneBlockLayout(T** matrix, int n, int m) {
    T* cells = reinterpret_cast<T*>(matrix + n);
    for (int i = 0; i < n; i++) {
        EXPECT_EQ(matrix[i], cells + i * m) << "row " << i;
        for (int j = 0; j < m; j++)
            matrix[i][j] = static_cast<T>(i * m + j);
    }
    // Reading the last cell after all writes shows that the rows do not overlap: for 3 x 5 it must
    // hold 14.
    EXPECT_EQ(matrix[n - 1][m - 1], static_cast<T>(n * m - 1));
    // One free releases pointers and cells together; the caller must not touch the matrix
    // afterwards.
    std::free(matrix);
}

TEST(FoundationUtil, MatricesAreRowPointersFollowedByTheCells) {
    for (int n : {1, 3})
        for (int m : {1, 5}) {
            expectOneBlockLayout(util::DoubleMatrixAlloc(n, m), n, m);
            expectOneBlockLayout(util::IntMatrixAlloc(n, m), n, m);
            expectOneBlockLayout(util::LongIntMatrixAlloc(n, m), n, m);
        }
}

TEST(FoundationUtil, ImpossibleMatrixEndsWithTheAllocationMessage) {
    // INT_MAX x INT_MAX cells exceed every address space; a product that wrapped
    // would instead hand out a tiny block.
    const std::function<void()> allocations[] = {
        [] { util::DoubleMatrixAlloc(INT_MAX, INT_MAX); },
        [] { util::IntMatrixAlloc(INT_MAX, INT_MAX); },
        [] { util::LongIntMatrixAlloc(INT_MAX, INT_MAX); },
    };
    for (const auto& allocate : allocations) {
        const auto run = foundation_test::runInChild(allocate);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "Memory allocation error");
        EXPECT_EQ(run.err, "");
    }
}

} // namespace
