// Or-opt: the segment of two or three customers that starts at u moves to just
// after its neighbour v, in its order or reversed.
#include "LocalSearch.h"

namespace search {

bool orOpt(LocalSearch& ls, int u, int v) {
    const SearchSolution& s = ls.solution();
    const int a = s.routeOf[u], i = s.positionOf[u];
    const int b = s.routeOf[v], j = s.positionOf[v];
    for (int count = 2; count <= 3; count++) {
        if (i + count > s.routes[a].size())
            return false;
        if (a == b && j >= i - 1 && j < i + count)
            continue; // v inside the segment, or already just before it
        for (int reversed = 0; reversed <= 1; reversed++)
            if (ls.improveBy(moveBlock(s, a, i, count, b, j, reversed == 1)))
                return true;
    }
    return false;
}

} // namespace search
