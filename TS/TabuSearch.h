#ifndef TABU_SEARCH_H
#define TABU_SEARCH_H

#include <vector>

#include "ControlTS.h"
#include "PeriodicTimeTest.h"
#include "Random.h"
#include "Solution.h"
#include "SwapEvaluation.h"
#include "TabuList.h"

// The state of one tabu swap search over a solution of at least three positions.
// Each step examines the exchange of positions i - 1 and i: it draws the tabu
// list length, tests whether the exchange recreates a recorded arrangement,
// draws whether to try it, lets the solution judge it, and records the
// arrangement it leaves when it was not tabu. Passes sweep i from 2 to the end
// of the sequence; once an exchange has been applied, pass follows pass until
// the time is up. The clock is read at every PeriodicTimeTest::STEPS-th step
// only, so the search stops at most 15 steps after the time is up: a step is
// O(n) (its evaluation and its tabu test), 0.08 to 0.14 microseconds on average
// on the bench's instances (R101 to 700 nodes); the longest measured, on 700
// nodes, took about a millisecond. Under the test clock every step reads it.
class TabuSearch {
  public:
    TabuSearch(Random* rnd, Control_ts& control, Solution& solution);

    // Makes one step and returns true; returns false, drawing nothing, when the
    // search is over (no further pass, or the time is up).
    bool step();

    // n * (p1 + r1 * p2), clamped into [0, 50 * n] (NaN gives 0), truncated.
    static int tabuLength(int n, double p1, double p2, double r1);

    // Inspection of the state after the latest step.
    int position() const { return i; }
    bool wasTabu() const { return tabu; }
    bool wasTried() const { return tried; }
    bool changed() const { return change; }
    const TabuList& tabuList() const { return tabulist; }

  private:
    int count() const { return solution.inserted + solution.noDepots; }
    void buildCandidate();
    void tryExchange();
    void endStep();

    Random* rnd;               // the run's random stream
    Control_ts& control;       // clock, reports and the search parameters
    Solution& solution;        // the solution improved in place
    SwapEvaluation evaluation; // the solution's swap evaluation, kept over the search
    const double pnt;          // probability of trying an exchange that is not tabu
    const double pt;           // probability of trying an exchange that is tabu
    const double p1;           // fixed share of n in the tabu list length
    const double p2;           // random share of n in the tabu list length
    const int n;               // node count of the instance, depot included
    std::vector<int> solProv;  // the candidate: the sequence with positions i - 1 and i exchanged
    TabuList tabulist;         // arrangements recorded in the current pass
    int tabulength;            // entries consulted at this step (at most)
    bool tabu;                 // the candidate of this step is tabu
    bool tried;                // the exchange of this step was tried
    int i;                     // current position; the step exchanges i - 1 and i
    bool change;               // some exchange of this search has been applied
    bool goOn;                 // another step follows

    // The time test of step(), at every PeriodicTimeTest::STEPS-th step.
    PeriodicTimeTest timeTest{control};
};

#endif
