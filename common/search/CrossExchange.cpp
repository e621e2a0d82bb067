// Cross-exchange: the segments of one to three customers that start at u and
// at v (in two routes) trade places; the one-for-one case is the exchange.
#include "LocalSearch.h"

namespace search {

bool crossExchange(LocalSearch& ls, int u, int v) {
    const SearchSolution& s = ls.solution();
    const int a = s.routeOf[u], i = s.positionOf[u];
    const int b = s.routeOf[v], j = s.positionOf[v];
    if (a == b)
        return false;
    const Route& A = s.routes[a];
    const Route& B = s.routes[b];
    for (int na = 1; na <= 3 && i + na <= A.size(); na++) {
        for (int nb = 1; nb <= 3 && j + nb <= B.size(); nb++) {
            if (na == 1 && nb == 1)
                continue;
            Plan plan;
            plan.add(a, i, i + na).add(B.nodes.data() + j, nb);
            plan.add(b, j, j + nb).add(A.nodes.data() + i, na);
            if (ls.improveBy(plan))
                return true;
        }
    }
    return false;
}

} // namespace search
