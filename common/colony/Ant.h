#ifndef ANT_H
#define ANT_H

#include <cmath>
#include <vector>

#include "Control_acs.h"
#include "Problem.h"
#include "Random.h"
#include "Solution.h"

// One ant of the colony: the solution it builds, the nodes it has left in the
// current construction, and the scratch arrays of its transition rule. The
// record and the rule's building blocks are shared by acs and mmas; each
// program defines its own rule (solutionStep and solutionStepNN) in its Ant.cpp.
class Ant {
  public:
    // An empty ant that owns nothing; no program builds one this way.
    Ant();
    // An ant for the instance, with an empty solution of room for n nodes and n
    // depot returns. Draws nothing.
    Ant(Random* rnd, Control_acs& control, Problem* problem);
    ~Ant();
    Ant(const Ant&) = delete;
    Ant& operator=(const Ant&) = delete;

    // The next node from source over every node, or -1 when none can be chosen.
    // Marks source as left.
    int solutionStep(int step, int source, Random* rnd, Control_acs& control, Problem* problem,
                     double** pheromoneMatrix, int* NN, int len, double* eta, double* theta,
                     bool* feasible);
    // The full rule over the nodes listed (ascending) instead of every node: the
    // same choice as solutionStep when the list holds every node that is neither
    // left nor source, because no other node is a candidate.
    int solutionStepAmong(const int* nodes, int count, int source, Random* rnd,
                          Control_acs& control, double** pheromoneMatrix, double* eta,
                          double* theta, bool* feasible);
    // The full rule over count candidates (ascending nodes, every one unplaced
    // and feasible) whose weights are given: weight[s] is what weigh gives for
    // nodes[s], and sum[s] the running sum weight[0] + ... + weight[s], added in
    // this order from 0. The same choice and draws as solutionStepAmong over
    // these nodes.
    int solutionStepWeighted(const int* nodes, const double* weight, const double* sum, int count,
                             int source, Random* rnd, Control_acs& control);
    // The same over the len slots of source's candidate list NN.
    int solutionStepNN(int step, int source, Random* rnd, Control_acs& control, Problem* problem,
                       double** pheromoneMatrix, int* NN, int len, double* eta, double* theta,
                       bool* feasible);

    double fitness;            // set by the default constructor only; no rule reads it
    double* tauij;             // per node or list slot: trail term of the last step's weight
    double* etaij;             // per node or list slot: eta term of that weight
    double* thetaij;           // per node or list slot: theta term of that weight
    double* piij;              // zeroed at construction; unused afterwards
    double* roulette;          // per node or list slot: running sum of the weights
    Solution* currentSolution; // the solution the ant builds (owned)
    std::vector<bool> customer_served; // per node: left by the ant in this construction

    // Building blocks of the programs' rules.

    // What one step of a rule scans: count slots, slot s holding node nodes[s],
    // or node s itself when nodes is null.
    struct Scan {
        int count;        // slots scanned
        const int* nodes; // node of each slot (a candidate list), or null for node = slot
        int node(int s) const { return nodes ? nodes[s] : s; }
    };
    // The inputs of one step's weights.
    struct Weights {
        int source;               // the node the ant stands at
        double alpha, beta, nu;   // exponents of trail, eta and theta
        double** pheromoneMatrix; // trail per arc [from][to]; row source is read
        const double* eta;        // per node: time-distance heuristic of this step
        const double* theta;      // per node: time-window heuristic of this step
        const bool* feasible;     // per node: outcome of its latest feasibility test
    };

    // The inputs of a step's weights from source, with the exponents of the control.
    static Weights weights(int source, Control_acs& control, double** pheromoneMatrix,
                           const double* eta, const double* theta, const bool* feasible) {
        return Weights{source,
                       control.getALPHA(),
                       control.getBETA(),
                       control.getNU(),
                       pheromoneMatrix,
                       eta,
                       theta,
                       feasible};
    }
    bool isCandidate(int j, const bool* feasible) const {
        return !customer_served[j] && feasible[j];
    }
    // Stores the trail, eta and theta terms of node j in slot s and returns its
    // weight: eta term times trail term, times theta term.
    double weigh(int s, int j, const Weights& w) {
        const double trail = w.pheromoneMatrix[w.source][j];
        tauij[s] = power(trail, w.alpha);
        etaij[s] = power(w.eta[j], w.beta);
        thetaij[s] = power(w.theta[j], w.nu);
        return etaij[s] * tauij[s] * thetaij[s];
    }
    // The weight weigh gives node j, from its eta and theta, without storing the terms.
    static double weightOf(int j, double etaValue, double thetaValue, const Weights& w) {
        const double tau = power(w.pheromoneMatrix[w.source][j], w.alpha);
        return power(etaValue, w.beta) * tau * power(thetaValue, w.nu);
    }
    // weightOf with trail the row of the node the ant stands at; UnitExponents:
    // alpha, beta and nu are all 1, and each power is its base (power).
    template <bool UnitExponents>
    static double weightOf(int j, double etaValue, double thetaValue, const double* trail,
                           const Weights& w) {
        return UnitExponents ? etaValue * trail[j] * thetaValue
                             : weightOf(j, etaValue, thetaValue, w);
    }
    // pow(x, y) without the call where its value is known exactly: x to the
    // power 1 is x, and 1 to any power is 1.
    static double power(double x, double y) {
        if (y == 1.0)
            return x;
        if (x == 1.0)
            return 1.0;
        return std::pow(x, y);
    }
    // The roulette draw with q: fills roulette over the scan with the running sum
    // of the candidates' weights (0 in the other slots) and returns the first
    // candidate slot whose sum is above q * total, or -1. Only candidates are
    // chosen, whatever the sign of the total. counter receives the number of
    // candidates.
    int rouletteChoice(const Scan& scan, const Weights& w, double q, int& counter);
    // rouletteChoice over count slots that are all candidates, with the running
    // sums of their weights given: the first slot whose sum is above q * total, or -1.
    static int rouletteSlot(const double* sum, int count, double q);
    // uniformChoice over count slots that are all candidates.
    static int uniformSlot(double q, int count);
    // The candidate slot whose rank (1, 2, ... in scan order) is the first above
    // q * counter, or -1 when there is none.
    int uniformChoice(const Scan& scan, double q, int counter, const bool* feasible) const;
    // The node of the chosen slot, or -1 when the slot is -1.
    static int nodeOf(const Scan& scan, int slot) { return slot < 0 ? -1 : scan.node(slot); }
    // The node of the chosen slot; when none was chosen (no candidate, or every
    // weight 0), the node of the uniform choice with q, or -1.
    int nodeOrUniform(const Scan& scan, int slot, double q, int counter,
                      const bool* feasible) const {
        return nodeOf(scan, slot >= 0 ? slot : uniformChoice(scan, q, counter, feasible));
    }
};

#endif
