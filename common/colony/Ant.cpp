#include "Ant.h"

#include <cmath>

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

namespace {
// pow(x, y) without the call where its value is known exactly: x to the power 1
// is x, and 1 to any power is 1.
double power(double x, double y) {
    if (y == 1.0)
        return x;
    if (x == 1.0)
        return 1.0;
    return std::pow(x, y);
}
} // namespace

double Ant::weigh(int s, int j, const Weights& w) {
    const double trail = w.pheromoneMatrix[w.source][j];
    tauij[s] = power(trail, w.alpha);
    etaij[s] = power(w.eta[j], w.beta);
    thetaij[s] = power(w.theta[j], w.nu);
    return etaij[s] * tauij[s] * thetaij[s];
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
    const double threshold = q * total;
    for (int s = 0; s < scan.count; s++)
        if (isCandidate(scan.node(s), w.feasible) && roulette[s] > threshold)
            return s;
    return -1;
}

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
