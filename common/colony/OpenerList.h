#ifndef OPENER_LIST_H
#define OPENER_LIST_H

#include <vector>

#include "Ant.h"
#include "Placements.h"
#include "Problem.h"
#include "Solution.h"
#include "StepHeuristics.h"

// The possible route openers of the construction under way, for the rule's
// choice of a route's first customer from the depot: customers not placed, not
// over capacity alone, able to return in time, and not kept out by the day
// spacing, ascending, each with its weight. From the depot with an empty load a
// customer's window (0), heuristics (they depend on IN only) and trail (it
// changes only when the arc is taken) stay the same all through a
// construction, so the list is weighed once per construction and only thinned
// afterwards: the same candidates, weights and order as an evaluation of every
// live customer from the depot.
class OpenerList {
  public:
    OpenerList(const Problem& problem, const Placements& placements);

    // Customer c was placed: it leaves the list, and the other visits of its
    // customer are tested for the day spacing again before they open a route.
    void placed(int c) {
        const long long now = placements_.construction();
        spacingCheck_[c] = now;
        if (problem_.distDays[c] > 0)
            for (int k = 0; k < problem_.visits[c]; k++)
                spacingCheck_[problem_.dummy[c][k]] = now;
    }
    // The rule's choice among the openers from the depot at point (an indexed
    // sequence, empty load, no vehicle), or what solutionStepWeighted returns
    // when there is none; w: the rule's weights from the depot.
    template <bool UnitExponents>
    int choose(Ant& ant, Solution& sol, const Solution::AppendPoint& point, const Ant::Weights& w,
               StepHeuristics& heuristics, Random* rnd, Control_acs& control);

  private:
    const Problem& problem_;       // the instance
    const NodeTables& tables_;     // its node facts
    const Placements& placements_; // what the construction has placed
    std::vector<int> openers_;     // the openers, ascending
    std::vector<double> weight_;   // per opener: its weight in the rule
    std::vector<double> sum_;      // per opener: the running sum of the weights
    long long of_ = -1;            // the construction the list is of
    // per node: the construction in which it, or another visit of its customer,
    // was placed since its last test as a route opener
    std::vector<long long> spacingCheck_;
};

#endif
