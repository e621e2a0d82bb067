#ifndef COLONY_STATE_H
#define COLONY_STATE_H

#include <vector>

#include "Ant.h"
#include "Problem.h"
#include "Solution.h"

// The search state of a colony program, shared by its main loop, the ants'
// construction and the trail operations. n is the node count of the instance.
namespace colony_state {

extern std::vector<Ant*> colony;      // the ants of the run, in colony order
extern Solution* bestglobalSolution;  // best complete solution of the try
extern Solution* bestCurrentSolution; // best unfinished solution under the current depot limit
extern double** pheromoneMatrix;      // n x n: trail per arc [from][to]
extern double** pheromoneMatrix_BU;   // n x n: saved copy of the trail
extern double* eta;                   // per node: time-distance heuristic of the current step
extern double* theta;                 // per node: time-window heuristic of the current step
extern int ants;                      // ants in the colony of the current try
extern long long* IN;                 // per node: unfinished constructions that left it out
extern int** nn;                      // n candidate lists of len nodes each (0 pads a short list)
extern double lambda;                 // cut-off fraction of the branching factor

// Builds nn: for every node, the len nearest other customers by increasing
// distance (lower node first among equal ones), none at 100000 or farther.
void find_nn(Problem* problem, int len);
// The average lambda-branching factor of pheromoneMatrix.
double node_branching(Problem* problem);
// Index of the ant that placed the most nodes, the cheapest among those, the
// first among equally cheap ones (0 with no ants).
int find_iteration_best_vei();
// Index of the first ant of strictly lowest cost below ten times the global best's (0 if none).
int find_iteration_best();
// Writes pheromoneMatrix column by column to standard output.
void print_pheromoneMatrix(Problem* problem);

// Creates IN, eta and theta (n entries each, zeroed).
void createNodeArrays(int n);
// Creates the two trail matrices unless they exist.
void createTrailMatrices(int n);
// Creates count ants unless the colony has them already.
void createColony(int count, Random* rnd, Control_acs& control, Problem* problem);
// Releases everything above that exists and leaves the state empty.
void releaseColonyState();

} // namespace colony_state

#endif
