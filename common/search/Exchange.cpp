// Exchange (1-1): customers u and v trade places.
#include "LocalSearch.h"

namespace search {

bool exchange(LocalSearch& ls, int u, int v) {
    const SearchSolution& s = ls.solution();
    int a = s.routeOf[u], i = s.positionOf[u];
    int b = s.routeOf[v], j = s.positionOf[v];
    Plan plan;
    if (a != b) {
        plan.add(a, i, i + 1).add(&s.routes[b].nodes[j], 1);
        plan.add(b, j, j + 1).add(&s.routes[a].nodes[i], 1);
    } else {
        if (i > j)
            std::swap(i, j);
        const int* A = s.routes[a].nodes.data();
        plan.add(a, i, j + 1).add(A + j, 1).add(A + i + 1, j - i - 1).add(A + i, 1);
    }
    return ls.improveBy(plan);
}

} // namespace search
