// Exchange (1-1): customers u and v trade places.
#include "LocalSearch.h"

namespace search {

bool exchange(LocalSearch& ls, int u, int v) {
    const SearchSolution& s = ls.solution();
    return ls.improveBy(
        exchangeAt(s, s.routeOf[u], s.positionOf[u], s.routeOf[v], s.positionOf[v]));
}

} // namespace search
