/*
 * Draws an ant's next slot from weights or evenly, and owns the scratch arrays this needs. The
 * roulette draws compare running sums with q times the total; the uniform draws compare ranks with
 * q times the count. Both return a slot, not a node.
 */
#include "Ant.h"

#include <cmath>

// Null pointers let the destructor run here, since deleting null does nothing.
Ant::Ant()
    : fitness(2147483647.0), tauij(nullptr), etaij(nullptr), thetaij(nullptr), piij(nullptr),
      roulette(nullptr), currentSolution(nullptr) {}

Ant::Ant(Random* rnd, Control_acs& control, Problem* problem) {
    const int n = problem->numberOfCustomers;
    customer_served.assign(n, false);
    tauij = new double[n]();
    etaij = new double[n]();
    thetaij = new double[n]();
    piij = new double[n]();
    roulette = new double[n]();
    currentSolution = new Solution(rnd, control, problem, n);
}

Ant::~Ant() {
    delete[] tauij;
    delete[] etaij;
    delete[] thetaij;
    delete[] piij;
    delete[] roulette;
    delete currentSolution;
}

int Ant::rouletteChoice(const Scan& scan, const Weights& w, double q, int& counter) {
    double total = 0;
    counter = 0;
    for (int s = 0; s < scan.count; s++) {
        const int j = scan.node(s);
        if (!isCandidate(j, w.feasible)) {
            roulette[s] = 0;
            continue;
        }
        counter++;
        total += weigh(s, j, w);
        roulette[s] = total;
    }
    // Weights 2 and 3 with q 0.4 give threshold 2: sum 2 is not above it, sum 5 is. Candidates are
    // tested again because a skipped slot's 0 would exceed a negative threshold.
    const double threshold = q * total;
    for (int s = 0; s < scan.count; s++)
        if (isCandidate(scan.node(s), w.feasible) && roulette[s] > threshold)
            return s;
    return -1;
}

// counter must count the candidates of this same scan, as rouletteChoice does.
int Ant::uniformChoice(const Scan& scan, double q, int counter, const bool* feasible) const {
    const double threshold = q * counter;
    int rank = 0;
    for (int s = 0; s < scan.count; s++) {
        if (!isCandidate(scan.node(s), feasible))
            continue;
        rank++;
        if (rank > threshold)
            return s;
    }
    return -1;
}

int Ant::rouletteSlot(const double* sum, int count, double q) {
    // An empty list has no last sum to read.
    const double total = count > 0 ? sum[count - 1] : 0.0;
    const double threshold = q * total;
    for (int s = 0; s < count; s++)
        if (sum[s] > threshold)
            return s;
    return -1;
}

int Ant::uniformSlot(double q, int count) {
    // With count 4 and q 0.5, rank 3 is the first above 2, so slot 2 is returned.
    const double threshold = q * count;
    for (int rank = 1; rank <= count; rank++)
        if (rank > threshold)
            return rank - 1;
    return -1;
}
