// Relocate: customer u moves to just after its neighbour v, or to just before it.
#include "LocalSearch.h"

namespace search {

bool relocate(LocalSearch& ls, int u, int v) {
    const SearchSolution& s = ls.solution();
    const int a = s.routeOf[u], i = s.positionOf[u];
    const int b = s.routeOf[v], j = s.positionOf[v];
    if (!(a == b && j == i - 1) && ls.improveBy(moveBlock(s, a, i, 1, b, j, false)))
        return true;
    if (!(a == b && j - 1 == i) && !(a == b && j - 1 == i - 1) &&
        ls.improveBy(moveBlock(s, a, i, 1, b, j - 1, false)))
        return true;
    return false;
}

} // namespace search
