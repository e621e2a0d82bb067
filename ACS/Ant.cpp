// The pseudo-random proportional rule of the ant colony system: with
// probability EXPL the best-weighted candidate, otherwise a roulette draw.
#include "Ant.h"

namespace {

// The candidate slot of largest weight, the first among equal ones; a weight of
// 0 or less is never taken. counter receives the number of candidates.
int exploit(Ant& ant, const Ant::Scan& scan, const Ant::Weights& w, int& counter) {
    double bestWeight = 0;
    int chosen = -1;
    counter = 0;
    for (int s = 0; s < scan.count; s++) {
        const int j = scan.node(s);
        if (!ant.isCandidate(j, w.feasible))
            continue;
        counter++;
        const double weight = ant.weigh(s, j, w);
        if (weight > bestWeight) {
            bestWeight = weight;
            chosen = s;
        }
    }
    return chosen;
}

// Two draws, q then r; marks source as left; explores when r is above EXPL and
// exploits otherwise. The slot chosen, or -1; counter receives the number of
// candidates.
int chooseSlot(Ant& ant, const Ant::Scan& scan, int source, Random* rnd, Control_acs& control,
               double** pheromoneMatrix, const double* eta, const double* theta,
               const bool* feasible, double& q, int& counter) {
    q = rnd->next();
    const double r = rnd->next();
    ant.customer_served[source] = true;
    const Ant::Weights w = Ant::weights(source, control, pheromoneMatrix, eta, theta, feasible);
    if (r > control.getEXPL())
        return ant.rouletteChoice(scan, w, q, counter);
    return exploit(ant, scan, w, counter);
}

} // namespace

int Ant::solutionStep(int /*step*/, int source, Random* rnd, Control_acs& control, Problem* problem,
                      double** pheromoneMatrix, int* /*NN*/, int /*len*/, double* eta,
                      double* theta, bool* feasible) {
    return solutionStepAmong(nullptr, problem->numberOfCustomers, source, rnd, control,
                             pheromoneMatrix, eta, theta, feasible);
}

int Ant::solutionStepAmong(const int* nodes, int count, int source, Random* rnd,
                           Control_acs& control, double** pheromoneMatrix, double* eta,
                           double* theta, bool* feasible) {
    const Scan scan{count, nodes};
    double q = 0;
    int counter = 0;
    const int slot = chooseSlot(*this, scan, source, rnd, control, pheromoneMatrix, eta, theta,
                                feasible, q, counter);
    return nodeOrUniform(scan, slot, q, counter, feasible);
}

int Ant::solutionStepWeighted(const int* nodes, const double* weight, const double* sum, int count,
                              int source, Random* rnd, Control_acs& control) {
    const double q = rnd->next();
    const double r = rnd->next();
    customer_served[source] = true;
    int slot = -1;
    if (r > control.getEXPL()) {
        slot = rouletteSlot(sum, count, q);
    } else {
        // The largest weight, the first among equal ones; never one of 0 or less.
        double bestWeight = 0;
        for (int s = 0; s < count; s++)
            if (weight[s] > bestWeight) {
                bestWeight = weight[s];
                slot = s;
            }
    }
    if (slot < 0)
        slot = uniformSlot(q, count);
    return slot < 0 ? -1 : nodes[slot];
}

int Ant::solutionStepNN(int /*step*/, int source, Random* rnd, Control_acs& control,
                        Problem* /*problem*/, double** pheromoneMatrix, int* NN, int len,
                        double* eta, double* theta, bool* feasible) {
    const Scan scan{len, NN};
    double q = 0;
    int counter = 0;
    return nodeOf(scan, chooseSlot(*this, scan, source, rnd, control, pheromoneMatrix, eta, theta,
                                   feasible, q, counter));
}
