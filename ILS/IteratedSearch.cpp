#include "IteratedSearch.h"

#include "BestSolution.h"
#include "Perturbation.h"
#include "RouteElimination.h"
#include "WorkCounters.h"
#include "nearestNeighbor.h"

IteratedSearch::IteratedSearch(Control_ils& control, Problem& problem, Random* rnd)
    : control_(control), P(problem), rnd_(rnd), neighbours_(problem, control.getNeighbours()),
      ls_(problem, neighbours_, rnd), best_(problem),
      reported_(rnd, control, &problem, problem.numberOfCustomers),
      placement_(ls_, [&control]() { return !control.timeLeft(); }) {
    // Random moves would undo what the local search achieved around the ruin.
    placement_.shakeMoves = 0;
    placement_.ejectMax = control.getEjectMax();
}

bool IteratedSearch::start(search::SearchSolution& s) {
    if (control_.getStart() == 0) {
        Solution built(rnd_, control_, &P, P.numberOfCustomers);
        nearestNeighbor(built);
        work.constructions++;
        s.load(built);
    } else {
        for (int k = 1; k < P.numberOfCustomers; k++)
            s.unplaced.push_back(k);
    }
    ls_.attach(s);
    search::recreate(ls_, true);
    return s.complete();
}

void IteratedSearch::report(const search::SearchSolution& s) {
    if (s.betterThan(best_))
        publish(s);
}

void IteratedSearch::publish(const search::SearchSolution& s) {
    best_ = s;
    best_.exportTo(reported_);
    reportSolution(control_, reported_);
}

double IteratedSearch::elapsedShare() {
    const double limit = control_.getTimeLimit();
    return limit > 0 ? control_.getTime() / limit : 1;
}

// Removes routes one at a time while an attempt succeeds, within the share of
// the time limit; a failed attempt restores the solution and another route is
// tried.
void IteratedSearch::eliminateRoutes(search::SearchSolution& s) {
    const double share = control_.getEliminationShare();
    search::RouteElimination elimination(
        ls_, [&]() { return !control_.timeLeft() || elapsedShare() >= share; });
    elimination.maxSteps = control_.getPoolSteps();
    elimination.shakeMoves = control_.getShake();
    elimination.ejectMax = control_.getEjectMax();
    while (control_.timeLeft() && elapsedShare() < share) {
        control_.incrementIterations();
        if (elimination.eliminateOne()) {
            ls_.run(s);
            report(s);
        }
    }
}

void IteratedSearch::lowerRouteTime(search::SearchSolution& s) {
    search::SearchSolution candidate(P);
    while (control_.timeLeft()) {
        control_.incrementIterations();
        candidate = s;
        ls_.attach(candidate);
        const int size = 1 + static_cast<int>(rnd_->next() * control_.getRuin());
        search::ruin(ls_, size);
        // Back into the routes there are, through the ejection pool where no
        // place takes a customer; a new route only for what is left.
        if (!search::recreate(ls_, false)) {
            std::vector<int> pool;
            pool.swap(candidate.unplaced);
            placement_.maxSteps = 10 * static_cast<int>(pool.size());
            placement_.emptyPool(pool);
            search::recreate(ls_, true);
        }
        ls_.run(candidate);
        if (!candidate.complete())
            continue;
        report(candidate);
        const double threshold = control_.getAcceptance() * (1 - elapsedShare());
        if (candidate.routeCount() < s.routeCount() ||
            (candidate.routeCount() == s.routeCount() &&
             candidate.cost() < best_.cost() * (1 + threshold)))
            s = candidate;
    }
    ls_.attach(s);
}

bool IteratedSearch::run(Solution& best) {
    search::SearchSolution s(P);
    if (!start(s))
        return false;
    // The start is reported as soon as it is built, as ts reports a
    // construction, so that even a very short run has a solution.
    publish(s);
    ls_.run(s);
    report(s);
    eliminateRoutes(s);
    if (best_.betterThan(s))
        s = best_;
    lowerRouteTime(s);
    best_.exportTo(best);
    return true;
}
