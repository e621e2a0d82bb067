#include "Construction.h"

#include "WorkCounters.h"
#include "colonyState.h"
#include "util.h"

using colony_state::eta;
using colony_state::nn;
using colony_state::pheromoneMatrix;
using colony_state::theta;

Construction::Construction(Random* rnd, Control_acs& control, Problem* problem, int len,
                           ArcHook onArc)
    : rnd_(rnd), control_(control), problem_(problem), len_(len), onArc_(onArc),
      tw_(problem->numberOfCustomers, -1), candidates_(problem->numberOfCustomers),
      weights_(problem->numberOfCustomers), placements_(problem->numberOfCustomers),
      heuristics_(*problem), pruning_(*problem, placements_), openers_(*problem, placements_) {
    alive_.reserve(problem->numberOfCustomers);
}

void Construction::setPruning(const Pruning& pruning) {
    pruning_.setSwitches(pruning.route);
    openerList_ = pruning.openerList;
}

void Construction::constructSolution(Ant& ant, int depotsUsed) {
    const int n = problem_->numberOfCustomers;
    reset(ant);
    // The time guard: tested before the first step and every GUARD_STEPS steps,
    // it stops a construction of a try whose time is up, which is then left
    // unfinished (a large instance's colony would otherwise finish its
    // iteration, seconds past the limit). It reads no clock under the test clock.
    if (control_.pastTimeLimit())
        return;
    work.constructions++;
    int sinceGuard = 1;
    while (sol_->inserted < n) {
        if (sinceGuard++ == GUARD_STEPS) {
            sinceGuard = 1;
            if (control_.pastTimeLimit())
                break;
        }
        const int destination = chooseNext(ant);
        if (destination > 0)
            placeCustomer(destination);
        else if (sol_->noDepots >= depotsUsed)
            break;
        else
            placeDepotReturn();
    }
    closeLastRoute();
}

void Construction::reset(Ant& ant) {
    const int n = problem_->numberOfCustomers;
    sol_ = ant.currentSolution;
    Solution& sol = *sol_;
    sol.costSoFar = 0.0;
    sol.noDepots = 0;
    heuristics_.refreshCubes();
    for (int j = 0; j < n; j++) {
        ant.customer_served[j] = false;
        sol.feasible[j] = true;
        eta[j] = 0.0;
        theta[j] = 0.0;
    }
    source_ = 0;
    step_ = 1;
    unplaced_.resize(n > 0 ? n - 1 : 0);
    for (int c = 1; c < n; c++)
        unplaced_[c - 1] = c;
    placements_.startConstruction();
    pruning_.startConstruction();
    startRoute(0);
    sol.inserted = 1;
    sol[0] = 0;
    sol.vehicleUsed[0] = 0;
    sol.twUsed[0] = 0;
}

int Construction::chooseNext(Ant& ant) {
    const int n = problem_->numberOfCustomers;
    Solution& sol = *sol_;
    // Nodes already in the sequence are no candidates of the rule, whatever an
    // evaluation would find; they are not evaluated, nor are the route's dead.
    const Solution::AppendPoint point = sol.appendPoint(step_);
    if (pruning_.active() && source_ != 0 && pruning_.markDeaths(sol, step_))
        pruning_.dropDead(alive_);
    if (len_ < n) {
        for (int s = 0; s < len_; s++) {
            const int c = nn[source_][s];
            if (!placed(ant, c) && !pruning_.isDead(c))
                evaluateAt(point, c);
        }
        const int listed =
            ant.solutionStepNN(step_, source_, rnd_, control_, problem_, pheromoneMatrix,
                               nn[source_], len_, eta, theta, sol.feasible);
        if (listed >= 0)
            return listed;
    }
    const Ant::Weights w =
        Ant::weights(source_, control_, pheromoneMatrix, eta, theta, sol.feasible);
    const bool unit = w.alpha == 1.0 && w.beta == 1.0 && w.nu == 1.0;
    // A route's first customer from the depot of an indexed sequence, with the
    // empty load and no vehicle a depot gives the route.
    if (openerList_ && source_ == 0 && point.indexed && point.at.vehicle == 0 &&
        point.at.load == 0) {
        const int chosen =
            unit ? openers_.choose<true>(ant, sol, point, w, heuristics_, rnd_, control_)
                 : openers_.choose<false>(ant, sol, point, w, heuristics_, rnd_, control_);
        if (chosen > 0)
            tw_[chosen] = 0; // an opener's window, as its evaluation finds
        return chosen;
    }
    // From a customer of an indexed sequence (nearly every step) the loop is
    // compiled without the tests that only a depot or an unindexed sequence needs.
    if (source_ != 0 && point.indexed)
        return unit ? chooseAmongLive<true, true>(ant, point, w)
                    : chooseAmongLive<false, true>(ant, point, w);
    return unit ? chooseAmongLive<true, false>(ant, point, w)
                : chooseAmongLive<false, false>(ant, point, w);
}

template <bool UnitExponents, bool AfterCustomer>
int Construction::chooseAmongLive(Ant& ant, const Solution::AppendPoint& point,
                                  const Ant::Weights& w) {
    // The rule over the candidates alone (unplaced and feasible, ascending), each
    // weighed as it is found: the other nodes would only be passed over. Nodes
    // found dead leave the route's live list. (A node found dead in list mode
    // may still be on it: evaluated again, it is infeasible again.)
    const double* trail = w.pheromoneMatrix[source_];
    int* live = alive_.data();
    double* sum = ant.roulette;
    const int total = static_cast<int>(alive_.size());
    int kept = 0;
    int count = 0;
    double weightSum = 0;
    for (int k = 0; k < total; k++) {
        const int c = live[k];
        double etaValue;
        double thetaValue;
        if (!evaluate<AfterCustomer>(point, c, etaValue, thetaValue)) {
            if (!pruning_.isDead(c))
                live[kept++] = c;
            continue;
        }
        live[kept++] = c;
        candidates_[count] = c;
        const double weight = Ant::weightOf<UnitExponents>(c, etaValue, thetaValue, trail, w);
        weights_[count] = weight;
        weightSum += weight; // the roulette's running sum, in the rule's order
        sum[count] = weightSum;
        count++;
    }
    alive_.resize(kept);
    return ant.solutionStepWeighted(candidates_.data(), weights_.data(), sum, count, source_, rnd_,
                                    control_);
}

template <bool AfterCustomer>
[[gnu::always_inline]] inline bool Construction::evaluate(const Solution::AppendPoint& point, int c,
                                                          double& etaOut, double& thetaOut) {
    const Problem& P = *problem_;
    Solution& sol = *sol_;
    const Solution::Window* chosen = nullptr;
    double travel = 0;
    const int w = sol.checkFeasibility<AfterCustomer>(point, c, chosen, travel);
    tw_[c] = w;
    if (w < 0) {
        if (pruning_.active() && (AfterCustomer || source_ != 0))
            pruning_.testAfterFailure(sol, step_, c);
        return false;
    }
    if (!AfterCustomer && source_ == 0) {
        heuristics_.opening(c, etaOut, thetaOut);
        return true;
    }
    if (AfterCustomer) {
        // The window test has read the window, the time at the ant's node and
        // the travel time already: the same values.
        heuristics_.heuristics(c, w, point.at.start, travel, chosen->start, chosen->end,
                               heuristics_.cube(c), etaOut, thetaOut);
        return true;
    }
    heuristics_.heuristics(c, w, sol.startService[step_ - 1], P.distanceMatrix[source_][c],
                           P.startTW[c][w], P.endTW[c][w], heuristics_.cubeOfLeftOut(c), etaOut,
                           thetaOut);
    return true;
}

void Construction::evaluateCandidate(int c) {
    evaluateAt(sol_->appendPoint(step_), c);
}

[[gnu::always_inline]] inline void Construction::evaluateAt(const Solution::AppendPoint& point,
                                                            int c) {
    double etaValue = 0;
    double thetaValue = 0;
    if (evaluate(point, c, etaValue, thetaValue)) {
        eta[c] = etaValue;
        theta[c] = thetaValue;
    }
}

void Construction::placeCustomer(int destination) {
    const int w = tw_[destination];
    Solution& sol = *sol_;
    sol[step_] = destination;
    sol.ComputeCostSoFar(step_, problem_->startTW[destination][w], w);
    placements_.place(destination);
    openers_.placed(destination);
    for (std::vector<int>* list : {&unplaced_, &alive_}) {
        const std::size_t at = util::firstNotBelow(list->data(), list->size(), destination);
        if (at < list->size() && (*list)[at] == destination)
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(at));
    }
    takeArc(source_, destination);
    source_ = destination;
    step_++;
    sol.inserted++;
}

void Construction::placeDepotReturn() {
    Solution& sol = *sol_;
    sol[step_] = 0;
    sol.ComputeCostSoFar(step_, 0.0, 0);
    startRoute(step_);
    takeArc(source_, 0);
    source_ = 0;
    step_++;
    sol.noDepots++;
}

void Construction::startRoute(int depotAt) {
    pruning_.startRoute(depotAt);
    alive_.assign(unplaced_.begin(), unplaced_.end());
}

void Construction::closeLastRoute() {
    // Travel back and the service at the last node, as every other route of the
    // sequence is costed.
    const int u = (*sol_)[step_ - 1];
    takeArc(u, 0);
    sol_->costSoFar += problem_->distanceMatrix[u][0] + problem_->service;
}

void Construction::takeArc(int from, int to) {
    if (onArc_)
        onArc_(control_, from, to);
}

void recordLeftOut(Ant& ant) {
    const int n = static_cast<int>(ant.customer_served.size());
    for (int c = 0; c < n; c++)
        if (!ant.customer_served[c])
            colony_state::IN[c]++;
}
