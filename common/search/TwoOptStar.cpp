// 2-opt*: the routes of u and v swap their tails, either after u and after v
// (u is then followed by v's successor) or after u and before v (u is then
// followed by v).
#include "LocalSearch.h"

namespace search {

namespace {

// Route a keeps [0, i) and takes b's tail from j; b keeps [0, j) and takes a's tail from i.
Plan tails(const SearchSolution& s, int a, int i, int b, int j) {
    const Route& A = s.routes[a];
    const Route& B = s.routes[b];
    Plan plan;
    plan.add(a, i, A.size()).add(B.nodes.data() + j, B.size() - j);
    plan.add(b, j, B.size()).add(A.nodes.data() + i, A.size() - i);
    return plan;
}

} // namespace

bool twoOptStar(LocalSearch& ls, int u, int v) {
    const SearchSolution& s = ls.solution();
    const int a = s.routeOf[u], i = s.positionOf[u];
    const int b = s.routeOf[v], j = s.positionOf[v];
    if (a == b)
        return false;
    return ls.improveBy(tails(s, a, i + 1, b, j + 1)) || ls.improveBy(tails(s, a, i + 1, b, j));
}

} // namespace search
