#ifndef SOLUTION_H
#define SOLUTION_H

#include <ostream>
#include <vector>

#include "Control.h"
#include "Problem.h"
#include "Random.h"

// One candidate solution: a sequence of nodes in which the depot (0) separates
// the routes. Position 0 holds the depot; a 0 entry closes a route; the return
// after the last route is implied. Beside the sequence it keeps, position by
// position, the state that the feasibility tests need, and a provisional twin
// of that state (members ending in _prov) in which swap exchanges are evaluated.
class Solution : public std::vector<int> {
  public:
    // An empty solution with room for n + depots positions.
    Solution(Random* rnd, Control& control, Problem* p, int depots);
    ~Solution();
    Solution(const Solution&) = delete;
    Solution& operator=(const Solution&) = delete;

    // Window index that node j would use at position i, after position i - 1,
    // or -1 when j may not stand there. Sets feasible[j] to the outcome.
    int checkFeasibility(int j, int i);
    // Brings position i (just written: a customer, or the depot with 0.0 and 0)
    // and the cost up to date. TWstart is startTW[node][TW].
    void ComputeCostSoFar(int i, double TWstart, int TW);
    // The same two operations on the provisional state.
    int checkFeasibilityProv(int j, int i);
    void ComputeCostSoFarProv(int i, double TWstart, int TW);
    // Evaluates exchanging positions i - 1 and i (removing a route it empties);
    // takes the result over and returns true when it is feasible and has fewer
    // routes or, with as many, a strictly lower cost.
    bool ComputeCostSwap(int i);
    // Copies sequence and per-position state over all totNodes positions, then
    // noDepots, costSoFar and rg. inserted and currentTime stay.
    void copySolution(const Solution& orig);
    // Zeroes the sequence and all per-position state, noDepots and costSoFar.
    void EmptySolution();

    Problem* getProblem() const { return problem; }
    Control& getControl() { return control_; }

    // "#sequence of" header, then the nodes on one line.
    void printOn(std::ostream& os);
    // Header, then "node<TAB>window" per position.
    void printOnTW(std::ostream& os);
    // Header, then the whole per-position state in columns.
    void printOnAll(std::ostream& os);

    static Problem* problem; // the instance every solution of the run refers to

    Random* rg;             // the random stream given at construction (stored only)
    double costSoFar;       // total route time: travel, waiting and service, minutes
    double costSoFar_prov;  // provisional twin
    double currentTime;     // service start at the node appended last (0 after a depot)
    int* vehicleUsed;       // per position: vehicle the route is bound to so far (0: none)
    double* startService;   // per position: service start; at a depot, the next route's departure
    double* startService_prov; // provisional twin
    int totNodes;           // positions of the sequence and of every per-position array
    int* vehicleUsed_prov;  // provisional twin
    int* tot_quantity;      // per position: load of the route up to here (0 at a depot)
    int* tot_quantity_prov; // provisional twin
    int* twUsed;            // per position: index of the window used
    int* twUsed_prov;       // provisional twin
    int* node_prov;         // the provisional sequence
    int noDepots;           // depot entries after position 0 (routes - 1)
    int noDepots_prov;      // provisional twin
    bool* feasible;         // per node: outcome of its latest checkFeasibility
    int inserted;           // nodes placed, the depot at position 0 included

  protected:
    Control& control_; // the run's parameter object

  private:
    // The arrays one feasibility test and cost update work on: the current
    // state or its provisional twin.
    struct State {
        int* nodes;
        int* vehicleUsed;
        int* tot_quantity;
        double* startService;
        int* twUsed;
        double* cost;
        double* currentTime; // null for the provisional state
    };
    State current();
    State provisional();
    int feasibility(const State& s, int j, int i) const;
    void update(const State& s, int i, double TWstart, int TW) const;
    void printHeader(std::ostream& os) const;
    int printedLength() const;
};

#endif
