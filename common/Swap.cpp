#include "Swap.h"

#include "BestSolution.h"
#include "SwapEvaluation.h"

void Swap(Random* /*rnd*/, Control& control, Solution& initialSolution) {
    Solution& sol = initialSolution;
    const int n = sol.getProblem()->numberOfCustomers;
    // Fewer than three positions leave nothing to exchange behind the leading depot.
    if (sol.inserted + sol.noDepots < 3)
        return;
    SwapEvaluation evaluation(sol); // kept over the sweep's exchanges
    bool goOn = true;
    int i = 2;
    while (goOn && control.timeLeft()) {
        if (sol.ComputeCostSwap(i)) {
            i = i == 2 ? 3 : i - 1;
            if (sol.inserted == n)
                reportSolution(control, sol);
        } else {
            i++;
        }
        goOn = i < sol.inserted + sol.noDepots;
    }
}
