/*
 * Holds the search state that the main loop, the construction and the trail code share, and owns
 * its memory. The arrays are null until their create function, or find_nn, has run, so creation
 * comes before use. find_nn and createNodeArrays replace what exists, while createTrailMatrices
 * and createColony keep it from try to try; releaseColonyState empties it all. The remaining
 * functions only read this state, to measure or print the trails or to pick an ant.
 */
#include "colonyState.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <utility>

#include "Matrix.h"

namespace {

// Nulls the caller's pointer, so a repeated call deletes null, which does nothing.
template <typename T> void deleteArray(T*& array) {
    delete[] array;
    array = nullptr;
}

} // namespace

namespace colony_state {

std::vector<Ant*> colony;
Solution* bestglobalSolution = nullptr;
Solution* bestCurrentSolution = nullptr;
double** pheromoneMatrix = nullptr;
double** pheromoneMatrix_BU = nullptr;
double* eta = nullptr;
double* theta = nullptr;
int ants = 0;
long long* IN = nullptr;
int** nn = nullptr;
double lambda = 0.05;

void find_nn(Problem* problem, int len) {
    const int n = problem->numberOfCustomers;
    double** d = problem->distanceMatrix;
    deleteMatrix(nn);
    nn = newMatrix<int>(n, len);
    // Slot after slot takes the nearest node not taken yet, the lowest among
    // equally near ones: the len first of the eligible nodes ordered by
    // distance, then node number.
    std::vector<std::pair<double, int>> eligible;
    eligible.reserve(n);
    for (int i = 0; i < n; i++) {
        eligible.clear();
        // The depot, node 0, is never listed, which is what frees 0 to mark padding.
        for (int z = 1; z < n; z++)
            if (z != i && d[i][z] < 100000)
                eligible.emplace_back(d[i][z], z);
        // With len 5 and 3 eligible nodes, taken is 3 and slots 3 and 4 are padded; without the
        // minimum, partial_sort would run past the end.
        const std::size_t taken =
            std::min(eligible.size(), static_cast<std::size_t>(len > 0 ? len : 0));
        std::partial_sort(eligible.begin(), eligible.begin() + taken, eligible.end());
        for (int s = 0; s < len; s++)
            nn[i][s] = static_cast<std::size_t>(s) < taken ? eligible[s].second : 0;
    }
}

double node_branching(Problem* problem) {
    const int n = problem->numberOfCustomers;
    long long branches = 0;
    for (int i = 0; i < n; i++) {
        const double* row = pheromoneMatrix[i];
        double min = row[0];
        double max = row[0];
        for (int j = 0; j < n; j++) {
            if (j == i)
                continue;
            if (row[j] > max)
                max = row[j];
            else if (row[j] < min)
                min = row[j];
        }
        // Trails from 1 to 5 with lambda 0.05 give a cut-off of 1.2. Equal trails all reach it and
        // count n - 1 per node; as they concentrate on few arcs the average falls towards 1.
        const double cutoff = min + lambda * (max - min);
        for (int j = 0; j < n; j++)
            if (j != i && row[j] >= cutoff)
                branches++;
    }
    return static_cast<double>(branches) / n;
}

int find_iteration_best_vei() {
    int best = 0;
    int bestInserted = 0;
    double bestCost = 10 * bestglobalSolution->costSoFar;
    for (int k = 0; k < ants; k++) {
        const Solution& sol = *colony[k]->currentSolution;
        // 99 nodes at cost 1200 beat 98 at 900; the first ant with any node placed also overrides
        // the starting cost limit.
        if (sol.inserted > bestInserted) {
            best = k;
            bestInserted = sol.inserted;
            bestCost = sol.costSoFar;
        } else if (sol.inserted == bestInserted && sol.costSoFar < bestCost) {
            best = k;
            bestCost = sol.costSoFar;
        }
    }
    return best;
}

int find_iteration_best() {
    int best = 0;
    double bestCost = 10 * bestglobalSolution->costSoFar;
    for (int k = 0; k < ants; k++) {
        // Cost alone decides, so a cheap unfinished solution can win here.
        const double cost = colony[k]->currentSolution->costSoFar;
        if (cost < bestCost) {
            best = k;
            bestCost = cost;
        }
    }
    return best;
}

void print_pheromoneMatrix(Problem* problem) {
    const int n = problem->numberOfCustomers;
    std::cout << "PHEROMONE MATRIX" << std::endl;
    for (int i = 0; i < n; i++) {
        std::cout << "Customer " << i << ":";
        for (int j = 0; j < n; j++)
            std::cout << pheromoneMatrix[j][i] << " ";
        std::cout << std::endl;
    }
    std::cout << std::endl;
}

void createNodeArrays(int n) {
    deleteArray(IN);
    deleteArray(eta);
    deleteArray(theta);
    IN = new long long[n]();
    eta = new double[n]();
    theta = new double[n]();
}

void createTrailMatrices(int n) {
    // An existing matrix is kept whatever its size, so n has to stay the same until
    // releaseColonyState.
    if (!pheromoneMatrix)
        pheromoneMatrix = newMatrix<double>(n, n);
    if (!pheromoneMatrix_BU)
        pheromoneMatrix_BU = newMatrix<double>(n, n);
}

void createColony(int count, Random* rnd, Control_acs& control, Problem* problem) {
    // The colony only grows: after 100 ants, a count of 10 leaves 100 in place, and the loops go
    // by ants, not by colony.size().
    while (static_cast<int>(colony.size()) < count)
        colony.push_back(new Ant(rnd, control, problem));
}

void releaseColonyState() {
    for (Ant* ant : colony)
        delete ant;
    colony.clear();
    delete bestglobalSolution;
    bestglobalSolution = nullptr;
    delete bestCurrentSolution;
    bestCurrentSolution = nullptr;
    deleteMatrix(pheromoneMatrix);
    deleteMatrix(pheromoneMatrix_BU);
    deleteMatrix(nn);
    deleteArray(IN);
    deleteArray(eta);
    deleteArray(theta);
}

} // namespace colony_state
