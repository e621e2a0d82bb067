/*
 * Draws a position at random among those in use, tries the exchange there, and reports the
 * solution if the exchange is kept and all n nodes are placed.
 */
#include "RandomSwap.h"

#include "BestSolution.h"
#include "SwapEvaluation.h"

void RandomSwap(Random* rnd, Control& control, Solution& initialSolution) {
    Solution& sol = initialSolution;
    const int n = sol.getProblem()->numberOfCustomers;
    const int tot = control.getLs();
    SwapEvaluation evaluation(sol); // kept over the attempts
    for (int attempt = 0; attempt < tot && control.timeLeft(); attempt++) {
        // Recomputed per attempt, since a kept exchange may leave fewer depots.
        const int L = sol.inserted + sol.noDepots;
        const double r = rnd->next();
        int node = static_cast<int>(r * L);
        if (node == L)
            node = L - 1;
        // Positions 0 and 1 have no exchange behind the leading depot.
        if (node > 1 && sol.ComputeCostSwap(node) && sol.inserted == n)
            reportSolution(control, sol);
    }
}
