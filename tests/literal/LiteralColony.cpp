/*
 * Fills the nearest-node lists and builds an ant's solution node by node on the shared colony
 * arrays. constructSolution resets the sequence and a Builder, then loops: chooseNext scores
 * candidates into eta, theta, feasible and tw, the ant picks one, and the pick is written, costed
 * and passed to the arc hook. A window index in tw holds only for the step that scored it, so
 * scoring, choice and placement must keep this order.
 */
#include "LiteralColony.h"

#include <cmath>
#include <vector>

#include "LiteralSolution.h"
#include "colonyState.h"

using colony_state::eta;
using colony_state::find_nn;
using colony_state::IN;
using colony_state::nn;
using colony_state::pheromoneMatrix;
using colony_state::theta;

namespace literal {

// Distances 5, 3, 4 to nodes 1, 2, 3 give the list 2, 3, 1. The strict comparison leaves ties to
// the lower index. A slot stays 0 when no untaken node is nearer than 100000.
void find_nn(Problem* problem, int len, int** out) {
    const int n = problem->numberOfCustomers;
    double** d = problem->distanceMatrix;
    std::vector<bool> taken(n);
    for (int i = 0; i < n; i++) {
        taken.assign(n, false);
        for (int s = 0; s < len; s++) {
            out[i][s] = 0;
            double bound = 100000;
            for (int z = 0; z < n; z++) {
                if (d[i][z] < bound && z != i && z != 0 && !taken[z]) {
                    // Gives back the slot's earlier, farther pick, so that a later slot can still
                    // list it.
                    taken[out[i][s]] = false;
                    out[i][s] = z;
                    taken[z] = true;
                    bound = d[i][z];
                }
            }
        }
    }
}

namespace {

// The state of one construction.
struct Builder {
    Random* rnd;
    Control_acs& control;
    Problem* problem;
    int len;
    Construction::ArcHook onArc;
    Solution* sol;
    int source;
    int step;
    std::vector<int> tw;

    void takeArc(int from, int to) {
        if (onArc)
            onArc(control, from, to);
    }

    void evaluateCandidate(int c) {
        const Problem& P = *problem;
        Solution& s = *sol;
        s.feasible[c] = false;
        tw[c] = -1;
        tw[c] = literal::checkFeasibility(s, c, step);
        if (!s.feasible[c])
            return;
        const int w = tw[c];
        const double T = source != 0 ? s.startService[step - 1] : 0;
        const double D = P.distanceMatrix[source][c];
        const double B = P.startTW[c][w];
        const double E = P.endTW[c][w];
        // Time from the last service start to this one, waiting included: T 100, D 20 and B 150
        // give 50. With E 200 and IN 2, x is 50 * (100 - 8) = 4600 and eta 1/4600; an x of 1 or
        // less, negative ones too, gives 1.
        const double delta = T + D > B ? D : B - T;
        const double x = delta * ((E - T) - std::pow(static_cast<double>(IN[c]), 3));
        eta[c] = x > 1 ? 1 / x : 1.0;
        // Only windows after the chosen one count: prov sums their widths and lmax ends as the
        // last one's end. With none left, y is negative and theta is 1.
        int k = w + 1;
        double lmax = 0.0;
        double prov = 0.0;
        for (int t = w + 1; t < P.maxTW; t++) {
            if (P.endTW[c][t] > 0) {
                lmax = P.endTW[c][t];
                prov += P.endTW[c][t] - P.startTW[c][t];
                k++;
            }
        }
        const double y = prov * (lmax - T - D) - std::pow(static_cast<double>(k), 3);
        theta[c] = y > 1 ? 1 / y : 1.0;
    }

    int chooseNext(Ant& ant) {
        const int n = problem->numberOfCustomers;
        if (len < n) {
            for (int s = 0; s < len; s++)
                evaluateCandidate(nn[source][s]);
            const int listed =
                ant.solutionStepNN(step, source, rnd, control, problem, pheromoneMatrix, nn[source],
                                   len, eta, theta, sol->feasible);
            if (listed >= 0)
                return listed;
        }
        // The list gave no node, so every customer is scored afresh; feasible entries outside the
        // list may date from earlier steps.
        for (int c = 1; c < n; c++)
            evaluateCandidate(c);
        return ant.solutionStep(step, source, rnd, control, problem, pheromoneMatrix, nn[source],
                                len, eta, theta, sol->feasible);
    }
};

} // namespace

void constructSolution(Ant& ant, int depotsUsed, Random* rnd, Control_acs& control,
                       Problem* problem, int len, Construction::ArcHook onArc) {
    const int n = problem->numberOfCustomers;
    Builder b{
        rnd, control, problem, len, onArc, ant.currentSolution, 0, 1, std::vector<int>(n, -1)};
    Solution& sol = *b.sol;
    sol.costSoFar = 0.0;
    sol.noDepots = 0;
    for (int j = 0; j < n; j++) {
        ant.customer_served[j] = false;
        sol.feasible[j] = true;
        eta[j] = 0.0;
        theta[j] = 0.0;
    }
    // The depot at position 0 counts as inserted, so the loop's bound n means that all customers
    // are placed.
    sol.inserted = 1;
    sol[0] = 0;
    sol.vehicleUsed[0] = 0;
    sol.twUsed[0] = 0;
    while (sol.inserted < n) {
        const int destination = b.chooseNext(ant);
        if (destination > 0) {
            const int w = b.tw[destination];
            sol[b.step] = destination;
            literal::computeCostSoFar(sol, b.step, problem->startTW[destination][w], w);
            b.takeArc(b.source, destination);
            b.source = destination;
            b.step++;
            sol.inserted++;
        } else if (sol.noDepots >= depotsUsed) {
            break;
        } else {
            sol[b.step] = 0;
            literal::computeCostSoFar(sol, b.step, 0.0, 0);
            b.takeArc(b.source, 0);
            b.source = 0;
            b.step++;
            // Counts depot visits after position 0: a depotsUsed of 2 allows three routes, and
            // customers still unplaced then stay out.
            sol.noDepots++;
        }
    }
    // The last return is costed and reported here but takes no position in the sequence.
    const int u = sol[b.step - 1];
    b.takeArc(u, 0);
    sol.costSoFar += problem->distanceMatrix[u][0] + problem->service;
}

} // namespace literal
