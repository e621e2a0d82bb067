#ifndef SEARCH_LOCAL_SEARCH_H
#define SEARCH_LOCAL_SEARCH_H

#include <memory>
#include <vector>

#include "MoveEvaluator.h"
#include "Neighbours.h"
#include "Plan.h"
#include "SearchSolution.h"

class Random;

namespace search {

// The local search: first improvement over the granular neighbourhood with
// relocate, exchange, or-opt, 2-opt*, cross-exchange and SWAP*, until no move
// improves (fewer routes first, then a lower route time). Every move is
// evaluated by the model's rules, so every solution it keeps is feasible.
class LocalSearch {
  public:
    LocalSearch(const Problem& P, const Neighbours& neighbours, Random* rnd);

    // Works on s from now on (the moves below need it).
    void attach(SearchSolution& s);
    // Improves s in place; the customers are visited in a random order (one
    // permutation drawn per pass).
    void run(SearchSolution& s);

    // The evaluation and application of a move on the solution being searched.
    // Evaluates plan; true when it is feasible, with the change of route time
    // and of the route count.
    bool evaluate(const Plan& plan, double& delta, int& routeChange);
    // Takes plan over (the routes it empties are dropped).
    void apply(const Plan& plan);
    // Evaluates plan and applies it when it improves; returns whether it did.
    bool improveBy(const Plan& plan);
    // Takes node out of its route into the unplaced customers when the route
    // keeps every rule without it (the times of the customers after it change).
    bool removeNode(int node);

    // The best feasible place for an unplaced customer: route and position (in
    // a route with routeCount() as route: a new route), and the added route
    // time; false when no existing route takes it (newRoute: nor a new one).
    bool bestInsertion(int node, int& route, int& position, double& added, bool allowNewRoute);

    SearchSolution& solution() { return *S_; }
    const Problem& P;
    const Neighbours& neighbours;
    Random* rnd;
    long long evaluations() const { return evaluator_ ? evaluator_->evaluations : 0; }

  private:
    bool improveNode(int u);
    // The added route time of node at position p of route r (-1: a new route).
    bool insertionCost(int node, int r, int p, double& delta);

    SearchSolution* S_ = nullptr;
    std::unique_ptr<MoveEvaluator> evaluator_; // for the solution attached
    std::vector<std::vector<int>> scratch_;    // materialised route contents of apply
};

// The operators, each in its own unit: evaluate the moves of its kind that join
// customer u with its neighbour v, and apply the first that improves.
bool relocate(LocalSearch& ls, int u, int v);
bool exchange(LocalSearch& ls, int u, int v);
bool orOpt(LocalSearch& ls, int u, int v);
bool twoOptStar(LocalSearch& ls, int u, int v);
bool crossExchange(LocalSearch& ls, int u, int v);
bool swapStar(LocalSearch& ls, int u, int v);

} // namespace search

#endif
