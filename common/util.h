#ifndef UTIL_H
#define UTIL_H

#include <cstddef>
#include <vector>

// Small numeric routines of the colony programs.
namespace util {

// Matrices of n rows of m cells in one block: the n row pointers followed by
// the cells, row after row. Release the whole matrix with std::free. The cells
// are uninitialised. When the block cannot be allocated (or its size does not
// fit in memory addresses), "Memory allocation error" is written to standard
// output and the process ends with status 1.
double** DoubleMatrixAlloc(int n, int m);
int** IntMatrixAlloc(int n, int m);
long** LongIntMatrixAlloc(int n, int m);

// Position of key in the sorted vector v, or -1.
int binarySearch(std::vector<int> v, int key);

// std::lower_bound's position in the ascending values[0 .. count - 1]: the
// first one not below x, or count. The halving steps pick their half with a
// conditional move, not a branch on the values, which an unpredictable key
// would mispredict at every step.
inline std::size_t firstNotBelow(const int* values, std::size_t count, int x) {
    if (count == 0)
        return 0;
    const int* base = values;
    while (count > 1) {
        const std::size_t half = count / 2;
        base = base[half] < x ? base + half : base;
        count -= half;
    }
    return static_cast<std::size_t>(base - values) + (*base < x);
}

// Largest i with i * i <= n for n >= 2; 0 for n <= 1.
int sqrt(int n);

} // namespace util

#endif
