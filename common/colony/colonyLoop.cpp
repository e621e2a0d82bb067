/*
 * Runs the phases of one try of the colony search on the global state in colony_state. startTry
 * prepares that state and has to succeed first, because the other steps dereference the reference
 * solutions and the ants without a check. In route reduction the ants build under a falling limit,
 * depotsUsed, until a level stagnates; lowerCost then takes over the limit left behind and spends
 * the remaining time on cheaper solutions.
 */
#include "colonyLoop.h"

#include "Hybrid.h"

#include <cmath>
#include <iostream>

#include "BestSolution.h"
#include "RandomSwap.h"
#include "Swap.h"
#include "WorkCounters.h"
#include "colonyState.h"
#include "nearestNeighbor.h"
#include "trails.h"

using colony_state::ants;
using colony_state::bestCurrentSolution;
using colony_state::bestglobalSolution;
using colony_state::colony;
using colony_state::createColony;
using colony_state::createTrailMatrices;
using colony_state::find_iteration_best_vei;
using colony_state::IN;
using colony_state::lambda;

int candidateListLength(int n, int NN) {
    // The cast keeps the fraction for ceil: 101 nodes with NN 20 give 5.05, so 6, where integer
    // division would already have cut it to 5.
    return static_cast<int>(std::ceil(static_cast<double>(n) / NN));
}

int colonySize(Control_acs& control, int n) {
    return control.getCOLONYSIZE() > 0 ? control.getCOLONYSIZE() : n;
}

bool startReferenceSolutions(Random* rnd, Control_acs& control, Problem* problem) {
    const int n = problem->numberOfCustomers;
    delete bestglobalSolution;
    delete bestCurrentSolution;
    bestglobalSolution = new Solution(rnd, control, problem, n);
    bestCurrentSolution = new Solution(rnd, control, problem, n);
    nearestNeighbor(*bestglobalSolution);
    // The negated test also refuses a NaN cost, which a test for <= 0 would let through.
    if (!(bestglobalSolution->costSoFar > 0)) {
        std::cerr << "Error: the nearest-neighbour solution of '" << control.getInputFileName()
                  << "' costs " << bestglobalSolution->costSoFar
                  << "; the colony needs a positive cost for its initial trail" << std::endl;
        return false;
    }
    reportSolution(control, *bestglobalSolution);
    return true;
}

bool stagnated(Control& control, double start, double time) {
    // After a success of 0.1 s the two-second floor decides; after one of 1 s the level lasts at
    // least 5 s.
    return control.getTime() - start >= 5 * time && control.getTime() - start > 2.0;
}

RouteReduction startRouteReduction(ColonySearch& s, double firstTime) {
    RouteReduction phase{s.control.getTime(), false, firstTime};
    // noDepots leaves out the final return, so a best with 10 has 11 routes, and the limit of 8
    // allows 9.
    s.depotsUsed = bestglobalSolution->noDepots - 2;
    for (int j = 0; j < s.n; j++)
        IN[j] = 0;
    return phase;
}

bool continueAfterStagnation(ColonySearch& s, RouteReduction& phase, double currentCost) {
    if (!stagnated(s.control, phase.start, phase.time))
        return true;
    const int nd = bestglobalSolution->noDepots;
    // With a best of 10, a stagnation at limit 8 leads to the last attempt at 9; if that stagnates
    // too, the limit becomes 10, the best's own count, for the cost phase.
    if (s.depotsUsed != nd - 2) {
        s.depotsUsed++;
        return false;
    }
    phase.last = true;
    // inserted is kept, so updateCurrentBest still asks for more nodes, or as many at less than
    // currentCost.
    bestCurrentSolution->noDepots = 0;
    bestCurrentSolution->costSoFar = currentCost;
    phase.start = s.control.getTime();
    s.depotsUsed = nd - 1;
    restoreTrails(s.n);
    return true;
}

bool lastLevel(ColonySearch& s, const RouteReduction& phase) {
    if (phase.last || s.depotsUsed + 1 <= s.problem->minVehicle)
        return true;
    s.depotsUsed -= 2;
    return false;
}

int constructUntilComplete(Construction& construction, int depotsUsed, int n) {
    // Ants after the one that completes do not build, so their currentSolution stays as it was
    // before this call.
    for (int i = 0; i < ants; i++) {
        Ant& ant = *colony[i];
        construction.constructSolution(ant, depotsUsed);
        if (ant.currentSolution->inserted == n)
            return i;
        recordLeftOut(ant);
    }
    return -1;
}

void constructAll(Construction& construction, int depotsUsed) {
    for (int i = 0; i < ants; i++)
        construction.constructSolution(*colony[i], depotsUsed);
}

namespace {
search::Hybrid* hybrid_ = nullptr; // "-lsx": the engine, or null
} // namespace

void useHybrid(search::Hybrid* hybrid) {
    hybrid_ = hybrid;
}

Solution& improveIterationBest(int r, Random* rnd, Control& control) {
    // Mode 2 improves every ant before the choice, since it can change which one is best; mode 1
    // works only on the chosen one, after its swap search.
    if (hybrid_ && hybrid_->mode() == 2)
        for (int k = 0; k < ants; k++)
            hybrid_->improve(*colony[k]->currentSolution);
    Solution& sol = *colony[find_iteration_best_vei()]->currentSolution;
    if (r == 1)
        RandomSwap(rnd, control, sol);
    else
        Swap(rnd, control, sol);
    if (hybrid_ && hybrid_->mode() == 1)
        hybrid_->improve(sol);
    return sol;
}

void updateCurrentBest(const Solution& sol) {
    Solution& current = *bestCurrentSolution;
    if (sol.inserted > current.inserted ||
        (sol.inserted == current.inserted && sol.costSoFar < current.costSoFar)) {
        current.copySolution(sol);
        current.inserted = sol.inserted;
    }
}

void writeRouteReductionResult(Control& control) {
    const double t = control.getTime();
    control.getOutputStream() << "ACS-TIME Solution: " << bestglobalSolution->costSoFar
                              << " Depots: " << bestglobalSolution->noDepots + 1 << " Time: " << t
                              << std::endl;
}

bool startTry(ColonySearch& s) {
    s.control.beginTry();
    beginTryCounts(s.control);
    s.r = s.control.getRandom();
    ants = colonySize(s.control, s.n);
    lambda = 0.05;
    createTrailMatrices(s.n);
    if (!startReferenceSolutions(s.rnd, s.control, s.problem))
        return false;
    createColony(ants, s.rnd, s.control, s.problem);
    return true;
}

void lowerCost(ColonySearch& s, CostPhaseStep newBest, CostPhaseStep endOfIteration) {
    Control_acs& control = s.control;
    Solution& best = *bestglobalSolution;
    restoreTrails(s.n);
    writeRouteReductionResult(control);
    while (control.timeLeft()) {
        control.incrementIterations();
        constructAll(s.construction, s.depotsUsed);
        const Solution& sol = improveIterationBest(s.r, s.rnd, control);
        if (sol.inserted == s.n) {
            // Taken before the copy, after which both counts would be equal and the limit would
            // not drop.
            const bool fewerRoutes = sol.noDepots < best.noDepots;
            if (fewerRoutes || sol.costSoFar < best.costSoFar) {
                best.copySolution(sol);
                if (fewerRoutes)
                    s.depotsUsed = best.noDepots;
                if (newBest)
                    newBest(s);
                reportSolution(control, sol);
            }
        }
        // Unlike newBest, this step is called without a null test.
        endOfIteration(s);
        checkBranching(control, s.problem);
    }
}
