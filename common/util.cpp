/*
 * Allocates matrices whose row pointers and cells share one block, and offers an exact-match
 * binary search and an integer square root that work without floating point.
 */
#include "util.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>

namespace util {

namespace {

// One block holding n row pointers and n * m cells of type T.
template <typename T> T** matrixAlloc(int n, int m) {
    const std::size_t rows = n > 0 ? static_cast<std::size_t>(n) : 0;
    const std::size_t cols = m > 0 ? static_cast<std::size_t>(m) : 0;
    const std::size_t limit = SIZE_MAX / 2;
    // Dividing the limit avoids computing a product that could wrap around; a size that does not
    // fit takes the same exit as a failed malloc.
    bool fits = cols == 0 || rows <= limit / sizeof(T) / cols;
    std::size_t bytes = 0;
    if (fits) {
        const std::size_t cells = rows * cols * sizeof(T);
        const std::size_t pointers = rows * sizeof(T*);
        fits = cells <= limit - pointers;
        bytes = cells + pointers;
    }
    void* block = fits ? std::malloc(bytes > 0 ? bytes : 1) : nullptr;
    if (block == nullptr) {
        std::cout << "Memory allocation error";
        std::exit(1);
    }
    T** matrix = static_cast<T**>(block);
    T* cells = reinterpret_cast<T*>(matrix + rows);
    for (std::size_t i = 0; i < rows; i++)
        matrix[i] = cells + i * cols;
    return matrix;
}

} // namespace

double** DoubleMatrixAlloc(int n, int m) {
    return matrixAlloc<double>(n, m);
}
int** IntMatrixAlloc(int n, int m) {
    return matrixAlloc<int>(n, m);
}
long** LongIntMatrixAlloc(int n, int m) {
    return matrixAlloc<long>(n, m);
}

// An empty vector gives -1 at once, and among equal keys the position found need not be the first.
int binarySearch(std::vector<int> v, int key) {
    int lo = 0;
    int hi = static_cast<int>(v.size()) - 1;
    while (hi >= lo) {
        int mid = lo + (hi - lo) / 2;
        if (v[mid] == key)
            return mid;
        if (key < v[mid])
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

// For n = 10 the loop stops at i = 4, since 16 > 10, and 3 is returned. The 64-bit i keeps i * i
// from overflowing near the largest int.
int sqrt(int n) {
    long long i = 1;
    while (i < n && i * i <= n)
        i++;
    return static_cast<int>(i - 1);
}

} // namespace util
