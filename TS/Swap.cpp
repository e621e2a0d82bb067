#include "Swap.h"

#include "TabuSearch.h"

void Swap(Random* rnd, Control_ts& control, Solution& initialSolution) {
    // Fewer than three positions leave nothing to exchange behind the leading depot.
    if (initialSolution.inserted + initialSolution.noDepots < 3)
        return;
    TabuSearch search(rnd, control, initialSolution);
    while (search.step()) {
    }
}
