// 2-opt*: the routes of u and v swap their tails, either after u and after v
// (u is then followed by v's successor) or after u and before v (u is then
// followed by v).
#include "LocalSearch.h"

namespace search {

bool twoOptStar(LocalSearch& ls, int u, int v) {
    const SearchSolution& s = ls.solution();
    const int a = s.routeOf[u], i = s.positionOf[u];
    const int b = s.routeOf[v], j = s.positionOf[v];
    if (a == b)
        return false;
    return ls.improveBy(swapTails(s, a, i + 1, b, j + 1)) ||
           ls.improveBy(swapTails(s, a, i + 1, b, j));
}

} // namespace search
