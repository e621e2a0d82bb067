/*
 * Keeps a weighted list of customers that can open a route and lets the ant's rule choose among
 * them. The first choice of a construction builds the list from the node facts and the depot's
 * trail row. Every choice then thins it by what was placed since, so placements have to be
 * reported through placed() beforehand.
 */
#include "OpenerList.h"

OpenerList::OpenerList(const Problem& problem, const Placements& placements)
    : problem_(problem), tables_(problem.tables()), placements_(placements),
      sum_(problem.numberOfCustomers), spacingCheck_(problem.numberOfCustomers, -1) {
    openers_.reserve(problem.numberOfCustomers);
    weight_.reserve(problem.numberOfCustomers);
}

template <bool UnitExponents>
int OpenerList::choose(Ant& ant, Solution& sol, const Solution::AppendPoint& point,
                       const Ant::Weights& w, StepHeuristics& heuristics, Random* rnd,
                       Control_acs& control) {
    const long long now = placements_.construction();
    if (of_ != now) {
        of_ = now;
        openers_.clear();
        weight_.clear();
        const double* trail = w.pheromoneMatrix[0];
        for (int c = 1; c < problem_.numberOfCustomers; c++) {
            const NodeTables::NodeFacts& facts = tables_.facts(c);
            // Day spacing is not tested here: visits kept out by earlier placements already carry
            // this construction's mark, so the pass below tests them in the same call.
            if (placements_.has(c) || facts.room < 0 || !facts.opensInTime)
                continue;
            double etaValue;
            double thetaValue;
            heuristics.opening(c, etaValue, thetaValue);
            openers_.push_back(c);
            weight_.push_back(Ant::weightOf<UnitExponents>(c, etaValue, thetaValue, trail, w));
        }
    }
    // The customers placed since leave the list, and so do those that a visit
    // of the same customer placed since keeps out by the day spacing (for the
    // rest of the construction: placed visits stay). The running sums are
    // added again in list order.
    const int total = static_cast<int>(openers_.size());
    int kept = 0;
    double weightSum = 0;
    for (int k = 0; k < total; k++) {
        const int c = openers_[k];
        if (spacingCheck_[c] == now) {
            // With the mark cleared, a survivor is not tested again until another visit of its
            // customer is placed.
            spacingCheck_[c] = -1;
            if (placements_.has(c) || sol.checkFeasibility(point, c) < 0)
                continue;
        }
        // kept never passes k, so no unread entry is overwritten. With openers 2, 5, 7 of weights
        // 1, 4, 2 and 5 just placed, 2 and 7 remain with running sums 1 and 3.
        openers_[kept] = c;
        weight_[kept] = weight_[k];
        weightSum += weight_[k];
        sum_[kept] = weightSum;
        kept++;
    }
    openers_.resize(kept);
    weight_.resize(kept);
    return ant.solutionStepWeighted(openers_.data(), weight_.data(), sum_.data(), kept, 0, rnd,
                                    control);
}

template int OpenerList::choose<true>(Ant&, Solution&, const Solution::AppendPoint&,
                                      const Ant::Weights&, StepHeuristics&, Random*, Control_acs&);
template int OpenerList::choose<false>(Ant&, Solution&, const Solution::AppendPoint&,
                                       const Ant::Weights&, StepHeuristics&, Random*, Control_acs&);
