#ifndef SEARCH_MOVE_EVALUATOR_H
#define SEARCH_MOVE_EVALUATOR_H

#include <vector>

#include "SearchSolution.h"

namespace search {

// A run of nodes a move places, in order or reversed.
struct Segment {
    const int* nodes; // the first node of the run as stored
    int count;        // nodes in the run
    bool reversed;    // placed from the last to the first
};

// Evaluates a move by the new contents of the routes it changes, each given as
// a kept prefix of the route, segments, and a kept suffix. A route is walked
// from its first changed position with the model's rules; once a kept suffix
// meets the state the route had there (same service start, departure and
// vehicle), the rest of the route is known without walking it (its loads only
// shift, which the cached capacity room answers). So a move costs the nodes
// between its first change and the point where the old timing resumes: O(1)
// for a move whose effect is absorbed by waiting, O(route) at worst. The day
// spacing of every customer walked is tested against its other visits at the
// end, when all changed routes are known.
class MoveEvaluator {
  public:
    explicit MoveEvaluator(const SearchSolution& solution);
    // Evaluates moves on another solution of the same instance from now on.
    void attach(const SearchSolution& solution) { S_ = &solution; }

    // Starts the evaluation of a new move.
    void begin();
    // Route r (-1: a new, empty one) as its positions [0, keep), the segments,
    // then its positions [from, size). True when every customer passes; cost
    // then holds the new route time (0 for an empty route).
    bool route(int r, int keep, const Segment* segments, int count, int from, double& cost);
    // The same in two halves, so that a move of two routes tests the new
    // customers of both before it walks either kept suffix: enter walks the
    // segments after the kept prefix into c, finish the kept suffix from c.
    bool enter(int r, int keep, const Segment* segments, int count, Cursor& c);
    bool finish(int r, int from, Cursor& c, double& cost);
    // The day spacing of every customer walked since begin, against the other
    // visits of its customer at their new starts (those walked) or current ones.
    bool spacingHolds() const;

    long long evaluations = 0; // route evaluations made

  private:
    bool walk(Cursor& c, int x);

    const SearchSolution* S_; // the solution the moves change
    const Problem& P;
    const NodeTables& T;          // P.tables()
    std::vector<long long> stamp; // per node: the move that walked it last
    std::vector<double> newStart; // per node: its start in that move
    std::vector<int> walked;      // day-spaced customers walked in this move
    long long move_ = 0;          // moves begun (64 bits: millions a second for hours)
};

} // namespace search

#endif
