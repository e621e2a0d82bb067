#include "TabuSearch.h"

#include <algorithm>

#include "BestSolution.h"
#include "WorkCounters.h"

namespace {
constexpr int SLOTS_PER_NODE = 50; // tabu list capacity per node of the instance
} // namespace

TabuSearch::TabuSearch(Random* rnd, Control_ts& control, Solution& solution)
    : rnd(rnd), control(control), solution(solution), evaluation(solution), pnt(control.getPNT()),
      pt(control.getPT()), p1(control.getP1()), p2(control.getP2()),
      n(solution.getProblem()->numberOfCustomers),
      solProv(static_cast<std::size_t>(solution.inserted + solution.noDepots)),
      tabulist(SLOTS_PER_NODE * n), tabulength(0), tabu(false), tried(false), i(2), change(false),
      goOn(true) {}

int TabuSearch::tabuLength(int n, double p1, double p2, double r1) {
    const double length = n * (p1 + r1 * p2);
    const double capacity = static_cast<double>(SLOTS_PER_NODE) * n;
    if (!(length > 0)) // zero, negative or NaN
        return 0;
    if (length > capacity)
        return static_cast<int>(capacity);
    return static_cast<int>(length);
}

bool TabuSearch::step() {
    if (!goOn || !timeTest.timeLeft())
        return false;
    work.steps++;
    tabulength = tabuLength(n, p1, p2, rnd->next());
    buildCandidate();
    tabu = tabulist.isTabu(solProv.data(), count(), i, tabulength);
    const double r2 = rnd->next();
    tried = (!tabu && pnt > r2) || pt > r2;
    if (tried)
        tryExchange();
    else
        i++;
    endStep();
    return true;
}

void TabuSearch::buildCandidate() {
    // The tabu test reads the candidate only inside the window of i, so only
    // those positions (and the two exchanged ones) are written.
    const TabuWindow window = TabuWindow::of(i, count());
    for (int q = window.first; q <= window.last; q++)
        solProv[q] = solution[q];
    solProv[i - 1] = solution[i];
    solProv[i] = solution[i - 1];
}

void TabuSearch::tryExchange() {
    if (solution.ComputeCostSwap(i)) {
        i = i == 2 ? 3 : i - 1;
        change = true;
        if (solution.inserted == n)
            reportSolution(control, solution);
    } else {
        i++;
    }
    if (!tabu)
        tabulist.record(solution.data(), count(), i);
}

void TabuSearch::endStep() {
    if (i < count())
        return;
    // A new pass needs three positions, like the search itself.
    if (change && count() >= 3) {
        i = 2;
        tabulist.clear();
    } else {
        goOn = false;
    }
}
