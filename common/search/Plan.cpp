/*
 * Turns each move into kept ranges and segments without copying a node. Moves within one route
 * rewrite just the span between the two places touched, leaving the rest as prefix and suffix.
 */
#include "Plan.h"

#include <utility>

namespace search {

Plan moveBlock(const SearchSolution& s, int a, int i, int count, int b, int j, bool reversed) {
    const int* A = s.routes[a].nodes.data();
    Plan plan;
    if (a != b) {
        // The receiving route first: it is the one that usually refuses.
        plan.add(b, j + 1, j + 1).add(A + i, count, reversed);
        plan.add(a, i, i + count);
    } else if (j >= i + count) {
        // In A B C D E, moving B (i = 1) after D (j = 3) rewrites positions 1 to 3 as C D, then B.
        plan.add(a, i, j + 1).add(A + i + count, j - i - count + 1).add(A + i, count, reversed);
    } else {
        plan.add(a, j + 1, i + count).add(A + i, count, reversed).add(A + j + 1, i - j - 1);
    }
    return plan;
}

Plan exchangeAt(const SearchSolution& s, int a, int i, int b, int j) {
    Plan plan;
    if (a != b) {
        plan.add(a, i, i + 1).add(&s.routes[b].nodes[j], 1);
        plan.add(b, j, j + 1).add(&s.routes[a].nodes[i], 1);
        return plan;
    }
    if (i > j)
        std::swap(i, j);
    const int* A = s.routes[a].nodes.data();
    // Swapping positions 1 and 3 of A B C D E gives D, C, B in between. For adjacent positions the
    // middle run is empty and add skips it.
    plan.add(a, i, j + 1).add(A + j, 1).add(A + i + 1, j - i - 1).add(A + i, 1);
    return plan;
}

Plan swapTails(const SearchSolution& s, int a, int i, int b, int j) {
    const Route& A = s.routes[a];
    const Route& B = s.routes[b];
    Plan plan;
    // With i = 0 and j = B.size(), route a empties and b takes all its customers.
    plan.add(a, i, A.size()).add(B.nodes.data() + j, B.size() - j);
    plan.add(b, j, B.size()).add(A.nodes.data() + i, A.size() - i);
    return plan;
}

Plan replaceAt(const SearchSolution& s, int r, int out, const int* node, int j) {
    const int* R = s.routes[r].nodes.data();
    Plan plan;
    if (j == out)
        plan.add(r, out, out + 1).add(node, 1);
    else if (j < out)
        plan.add(r, j + 1, out + 1).add(node, 1).add(R + j + 1, out - j - 1);
    else
        plan.add(r, out, j + 1).add(R + out + 1, j - out).add(node, 1);
    return plan;
}

} // namespace search
