/*
 * Builds all lists once, sorting only the first k candidates of each customer by its own matrix
 * row, so v may be near u without the reverse.
 */
#include "Neighbours.h"

#include <algorithm>

namespace search {

Neighbours::Neighbours(const Problem& P, int k) : lists_(P.numberOfCustomers) {
    const int n = P.numberOfCustomers;
    std::vector<int> others;
    for (int u = 1; u < n; u++) {
        others.clear();
        for (int v = 1; v < n; v++)
            if (v != u)
                others.push_back(v);
        // A k above the n - 2 other customers is cut to that number.
        const int keep = std::min<int>(k, static_cast<int>(others.size()));
        const double* row = P.distanceMatrix[u];
        auto nearer = [row](int a, int b) {
            return row[a] < row[b] || (row[a] == row[b] && a < b);
        };
        std::partial_sort(others.begin(), others.begin() + keep, others.end(), nearer);
        lists_[u].assign(others.begin(), others.begin() + keep);
    }
}

} // namespace search
