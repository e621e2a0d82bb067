// The random-proportional rule of the max-min ant system: one draw per call and
// a roulette over the candidates' weights.
#include "Ant.h"

int Ant::solutionStep(int /*step*/, int source, Random* rnd, Control_acs& control, Problem* problem,
                      double** pheromoneMatrix, int* /*NN*/, int /*len*/, double* eta,
                      double* theta, bool* feasible) {
    return solutionStepAmong(nullptr, problem->numberOfCustomers, source, rnd, control,
                             pheromoneMatrix, eta, theta, feasible);
}

int Ant::solutionStepAmong(const int* nodes, int count, int source, Random* rnd,
                           Control_acs& control, double** pheromoneMatrix, double* eta,
                           double* theta, bool* feasible) {
    const double q = rnd->next();
    customer_served[source] = true;
    const Scan scan{count, nodes};
    int counter = 0;
    const int slot = rouletteChoice(
        scan, weights(source, control, pheromoneMatrix, eta, theta, feasible), q, counter);
    // Nothing chosen (no candidate, or every weight 0): a uniform choice with the same q.
    return nodeOrUniform(scan, slot, q, counter, feasible);
}

int Ant::solutionStepWeighted(const int* nodes, const double* /*weight*/, const double* sum,
                              int count, int source, Random* rnd, Control_acs& /*control*/) {
    const double q = rnd->next();
    customer_served[source] = true;
    int slot = rouletteSlot(sum, count, q);
    if (slot < 0)
        slot = uniformSlot(q, count);
    return slot < 0 ? -1 : nodes[slot];
}

int Ant::solutionStepNN(int /*step*/, int source, Random* rnd, Control_acs& control,
                        Problem* /*problem*/, double** pheromoneMatrix, int* NN, int len,
                        double* eta, double* theta, bool* feasible) {
    const double q = rnd->next();
    customer_served[source] = true;
    int counter = 0;
    const Scan scan{len, NN};
    return nodeOf(
        scan, rouletteChoice(scan, weights(source, control, pheromoneMatrix, eta, theta, feasible),
                             q, counter));
}
