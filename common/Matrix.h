#ifndef MATRIX_H
#define MATRIX_H

#include <cstddef>

// Matrices of rows x cols cells in one block behind an array of row pointers, so
// that a cell is a plain double index and the whole matrix is two allocations.
template <typename T> T** newMatrix(int rows, int cols, T init = T()) {
    T* cells = new T[static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)];
    T** matrix = new T*[rows];
    for (int r = 0; r < rows; r++) {
        matrix[r] = cells + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
        for (int c = 0; c < cols; c++)
            matrix[r][c] = init;
    }
    return matrix;
}

// Releases a matrix of newMatrix (null is fine) and leaves the pointer null.
template <typename T> void deleteMatrix(T**& matrix) {
    if (matrix != nullptr)
        delete[] matrix[0]; // the one block of cells that every row points into
    delete[] matrix;
    matrix = nullptr;
}

#endif
