#ifndef SWAP_EVALUATION_H
#define SWAP_EVALUATION_H

#include <memory>
#include <vector>

#include "Solution.h"

// The swap evaluation of one solution, kept between the calls of the search that
// improves it. While it lives, the solution's ComputeCostSwap uses it: an
// exchange changes one or two routes, so the unchanged prefix and the unchanged
// later routes are taken from the kept evaluation of the current sequence, and
// only the changed routes (and later visits of their day-spaced customers) are
// evaluated again. Every sum and comparison is the one a full re-evaluation of
// the exchanged sequence makes.
//
// The kept evaluation is that of the solution at one revision (Solution counts
// its writes: every construction step, copy, reset and taken-over exchange). It
// is rebuilt when the revision, the length or the leading depot's vehicle or
// load differ from the ones it was built for. Writes that bypass the solution's
// operations (the sequence is a public vector) are not counted: the owner holds
// the evaluation only while the solution changes through ComputeCostSwap alone,
// as the swap searches do.
class SwapEvaluation {
  public:
    // Attaches itself to solution until it is destroyed; the solution must outlive it.
    explicit SwapEvaluation(Solution& solution);
    ~SwapEvaluation();
    SwapEvaluation(const SwapEvaluation&) = delete;
    SwapEvaluation& operator=(const SwapEvaluation&) = delete;

    // ComputeCostSwap(i) of the solution, whose sequence has L positions.
    bool exchange(int i, int L);

  private:
    using Cursor = Solution::Cursor;

    // The exchanged sequence: positions i - 1 and i of the current one swapped,
    // or, when that empties a route, the current sequence without one depot entry.
    struct Exchange {
        const int* s; // the current sequence
        int i;        // the exchange of positions i - 1 and i
        int del;      // the depot entry removed, or -1
        int shift;    // 1 when a route is removed
        int length;   // positions of the exchanged sequence
        int f;        // first changed position
        int e;        // from here on, position p holds s[p + shift]
        int node(int p) const;
        // Position in the exchanged sequence of current position z.
        int moved(int z) const;
    };
    // The working state of one evaluation. The exchanged sequence is cut into
    // zones: the prefix [0, f) and the later routes [regionEnd, fallback) come
    // from the kept evaluation; the changed routes [f, regionEnd) and whatever
    // follows a position that failed there [fallback, length) are evaluated
    // into the solution's _prov arrays.
    struct Pass {
        Exchange x;
        Cursor cur;    // the state after the position evaluated last
        double cost;   // the cost summed so far
        int regionEnd; // end of the changed routes
        int fallback;  // where the evaluation takes over from the kept one
    };

    bool valid(int L) const;
    // Rebuilds the kept evaluation for the current sequence of length positions.
    void evaluateCurrent(int length);
    // Chains the visits of every day-spaced customer of the sequence in position
    // order (firstVisit, nextVisit).
    void chainVisits(int length);

    // The phases of exchange().
    void exchangeOf(int i, int L, Exchange& x) const;
    // Evaluates the changed routes, up to the depot closing the route that
    // holds position e; false when a position fails.
    bool changedRoutes(Pass& pass);
    // Whether the exchange cannot end below the current cost whatever the later
    // routes give.
    bool cannotWin(const Pass& pass, int L) const;
    // Adds the later routes' kept terms, testing again the later visits of the
    // changed routes' day-spaced customers; evaluates from where the current
    // sequence fails. False when a position fails.
    bool laterRoutes(Pass& pass);
    // Tests and adds the implied return after the last route.
    bool lastReturn(Pass& pass, int L);
    // Writes the exchanged sequence and its evaluated state into the solution.
    void takeOver(const Pass& pass);
    // Makes the kept evaluation that of the sequence just taken over.
    void refresh(const Pass& pass);

    // Service start at position p of the exchanged sequence.
    double startAt(const Pass& pass, int p) const;
    // Day spacing of node x starting at start at position p against the
    // customer's visits before p in the exchanged sequence.
    bool spaced(const Pass& pass, int x, double start, int p) const;
    // Evaluates position p from the cursor; false when it fails.
    bool evaluateAt(Pass& pass, int p);
    // The cursor after current position c, from the kept evaluation.
    void keptCursor(int c, Cursor& at) const;
    bool fromKept(const Pass& pass, int q) const {
        return q < pass.x.f || (q >= pass.regionEnd && q < pass.fallback);
    }
    static int keptIndex(const Pass& pass, int q) { return q < pass.x.f ? q : q + pass.x.shift; }

    Solution& sol;
    SwapEvaluation* previous; // the evaluation attached before this one

    // The kept evaluation of the current sequence.
    unsigned long long revision = 0; // the solution's revision it was built for
    int length = -1;                 // positions evaluated; -1: none
    int passed = 0;                  // positions 1 .. passed - 1 passed their test
    int vehicle0 = 0;                // vehicleUsed[0] and tot_quantity[0] it started from
    int load0 = 0;
    // Counts that stamp the per-customer marks, 64 bits: a tabu search keeps
    // one evaluation for its whole run, millions of exchanges a second.
    long long build = 0;     // builds of the visit chains so far
    long long exchanges = 0; // exchanges evaluated so far
    // Per position (room for every position of the solution):
    double* startService;  // service start (departure at a depot before an opener)
    double* term;          // what it adds to the cost
    double* prefixCost;    // the cost summed up to it
    double* exchangedTerm; // the term the exchange's evaluation found there
    int* vehicleUsed;      // route vehicle so far
    int* load;             // route load so far
    int* twUsed;           // window index
    int* routeStart;       // the depot position that opened its route
    int* nextVisit;        // next position of the same customer, or -1
    // Per customer:
    int* firstVisit;       // its first position, valid when stamped
    long long* firstStamp; // build that set firstVisit
    long long* regionMark; // exchange whose changed routes visit it
    // The storage of the arrays above, one block of each type.
    std::unique_ptr<double[]> doubles;
    std::unique_ptr<int[]> ints;
    std::unique_ptr<long long[]> stamps;
    // Builds with assertions keep the sequence evaluated, to check that no write
    // bypassed the revision.
    std::vector<int> seen;
};

#endif
