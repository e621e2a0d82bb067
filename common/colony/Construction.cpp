#include "Construction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "WorkCounters.h"
#include "colonyState.h"
#include "util.h"

using colony_state::eta;
using colony_state::IN;
using colony_state::nn;
using colony_state::pheromoneMatrix;
using colony_state::theta;

Construction::Construction(Random* rnd, Control_acs& control, Problem* problem, int len,
                           ArcHook onArc)
    : rnd_(rnd), control_(control), problem_(problem), len_(len), onArc_(onArc),
      tw_(problem->numberOfCustomers, -1), cubedCount_(problem->numberOfCustomers, -1),
      cubedValue_(problem->numberOfCustomers, 0.0) {
    const Problem& P = *problem;
    later_.resize(static_cast<std::size_t>(P.numberOfCustomers) * P.maxTW);
    for (int c = 0; c < P.numberOfCustomers; c++)
        for (int w = 0; w < P.maxTW; w++) {
            // The same sums, in the same order, as a scan of the later windows.
            int k = w + 1;
            double end = 0.0;
            double length = 0.0;
            for (int t = w + 1; t < P.maxTW; t++) {
                if (P.endTW[c][t] > 0) {
                    end = P.endTW[c][t];
                    length += P.endTW[c][t] - P.startTW[c][t];
                    k++;
                }
            }
            later_[static_cast<std::size_t>(c) * P.maxTW + w] =
                LaterWindows{length, end, Ant::cubeOfCount(k)};
        }

    const int n = P.numberOfCustomers;
    prune_ = P.service >= 0;
    for (int c = 0; c < n && prune_; c++)
        for (int w = 0; w < P.maxTW; w++)
            if (std::isnan(P.startTW[c][w]) || std::isnan(P.endTW[c][w]))
                prune_ = false;
    nearestIn_.assign(n, std::numeric_limits<double>::infinity());
    for (int a = 0; a < n && prune_; a++)
        for (int b = 0; b < n; b++) {
            const double d = P.distanceMatrix[a][b];
            if (!(d >= 0)) {
                prune_ = false;
                break;
            }
            if (a != b && d < nearestIn_[b])
                nearestIn_[b] = d;
        }
    dead_.assign(n, -1);
    candidates_.resize(n);
    weights_.resize(n);
    alive_.reserve(n);
    loadsGrow_ = std::all_of(P.demand, P.demand + n, [](int d) { return d >= 0; });
    opening_.assign(n, Opening{});
    retest_.assign(n, Retest{});

    // Per customer, from its windows in use: the latest start and end (deaths by
    // time) and the earliest start, which gives the same sum as deadForRoute's
    // duration test (infinite without a window: such a customer is always dead).
    const double infinity = std::numeric_limits<double>::infinity();
    lastStart_.assign(n, -infinity);
    lastEnd_.assign(n, -infinity);
    shortestReturn_.assign(n, infinity);
    std::vector<std::pair<double, int>> byDeath;
    std::vector<std::pair<double, int>> byReturn;
    for (int c = 1; c < n && prune_; c++) {
        double earliestStart = infinity;
        for (int tw = 0; tw < P.maxTW; tw++)
            if (P.endTW[c][tw] != 0) {
                lastStart_[c] = std::max(lastStart_[c], P.startTW[c][tw]);
                lastEnd_[c] = std::max(lastEnd_[c], P.endTW[c][tw]);
                earliestStart = std::min(earliestStart, P.startTW[c][tw]);
            }
        byDeath.emplace_back(std::max(lastStart_[c], lastEnd_[c]) - nearestIn_[c] - P.service, c);
        shortestReturn_[c] = earliestStart + P.service + P.distanceMatrix[c][0];
        byReturn.emplace_back(-shortestReturn_[c], c); // latest first
    }
    const auto order = [](std::vector<std::pair<double, int>>& keyed, std::vector<int>& out) {
        std::sort(keyed.begin(), keyed.end());
        for (const auto& entry : keyed)
            out.push_back(entry.second);
    };
    order(byDeath, deathOrder_);
    order(byReturn, returnOrder_);
    deathList_.reserve(deathOrder_.size());
    placedIn_.assign(n, -1);
    spacingCheck_.assign(n, -1);
    openers_.reserve(n);
    openerWeight_.reserve(n);
    openerSum_.resize(n);
}

void Construction::markDead(int c) {
    dead_[c] = route_;
    sol_->feasible[c] = false; // what its evaluation would find
}

bool Construction::markDeadByDuration(double departure) {
    const double duration = problem_->duration;
    bool marked = false;
    for (const int c : returnOrder_) {
        if (!(shortestReturn_[c] - departure > duration))
            break; // and so for every later one
        if (placedIn_[c] == construction_)
            continue;
        markDead(c);
        marked = true;
    }
    return marked;
}

bool Construction::markDeadByTime(double T) {
    const double service = problem_->service;
    bool marked = false;
    int* list = deathList_.data();
    while (deathNext_ < deathList_.size()) {
        const int c = list[deathNext_];
        if (placedIn_[c] == construction_) {
            deathNext_++; // dropped for the rest of the construction
            continue;
        }
        // The same earliest arrival and window test as deadForRoute's.
        const double earliest = T + nearestIn_[c] + service;
        if (!(lastStart_[c] < earliest && lastEnd_[c] <= earliest))
            break; // a later one may be dead too: it is found when evaluated
        markDead(c);
        list[deathKept_++] = c;
        deathNext_++;
        marked = true;
    }
    return marked;
}

void Construction::dropDead() {
    int* live = alive_.data();
    const int total = static_cast<int>(alive_.size());
    int kept = 0;
    for (int k = 0; k < total; k++) {
        live[kept] = live[k];
        kept += dead_[live[k]] != route_;
    }
    alive_.resize(kept);
}

[[gnu::always_inline]] inline bool Construction::deadForRoute(int c) {
    const Problem& P = *problem_;
    const Solution& sol = *sol_;
    // A route keeps the vehicle it is bound to, and its load only grows.
    const int rv = sol.vehicleUsed[step_ - 1];
    const int cv = P.vehicle[c];
    if (!(cv == rv || rv == 0 || cv == 0))
        return true;
    if (loadsGrow_ && (rv != 0 || cv != 0) &&
        static_cast<long long>(P.demand[c]) + sol.tot_quantity[step_ - 1] >
            P.capacity[rv != 0 ? rv : cv])
        return true;
    // Every later arrival at c in this route is at least this.
    const double earliest = sol.startService[step_ - 1] + nearestIn_[c] + P.service;
    // The window that decides a later test is reachable from earliest too; its
    // service start is at least the later of its start and earliest.
    double start = std::numeric_limits<double>::infinity();
    double change = std::numeric_limits<double>::infinity(); // where a reachable window closes
    const Solution::Window* windows = Solution::windowsOf(c);
    for (int t = 0; t < Solution::nodeFacts(c).windows; t++) {
        const Solution::Window& w = windows[t];
        if (w.start >= earliest || w.end > earliest) {
            start = std::min(start, std::max(w.start, earliest));
            change = std::min(change, std::max(w.start, w.end));
        }
    }
    if (std::isinf(start))
        return true;
    const double departure = sol.startService[routeStartPos_];
    const double toDepot = Solution::nodeFacts(c).toDepot; // distanceMatrix[c][0]
    if (start + P.service + toDepot - departure > P.duration)
        return true;
    // Not dead: the answer cannot change before the earliest arrival passes the
    // end of a reachable window or the latest start the duration allows. The
    // test is not repeated before then (a test skipped only forgoes a pruning).
    change = std::min(change, departure + P.duration - P.service - toDepot);
    retest_[c] =
        Retest{route_, change - nearestIn_[c] - P.service - 1e-6 * (1 + std::fabs(change))};
    return false;
}

double Construction::cubeOfLeftOut(int c) {
    if (cubedCount_[c] != IN[c]) {
        cubedCount_[c] = IN[c];
        cubedValue_[c] = Ant::cubeOfCount(IN[c]);
    }
    return cubedValue_[c];
}

void Construction::reset(Ant& ant) {
    const int n = problem_->numberOfCustomers;
    sol_ = ant.currentSolution;
    Solution& sol = *sol_;
    sol.costSoFar = 0.0;
    sol.noDepots = 0;
    // IN stays as it is during a construction: the cubes of the step loop are
    // brought up to date once here.
    for (int c = 0; c < n; c++)
        cubeOfLeftOut(c);
    for (int j = 0; j < n; j++) {
        ant.customer_served[j] = false;
        sol.feasible[j] = true;
        eta[j] = 0.0;
        theta[j] = 0.0;
    }
    source_ = 0;
    step_ = 1;
    route_++;
    routeStartPos_ = 0;
    unplaced_.resize(n > 0 ? n - 1 : 0);
    for (int c = 1; c < n; c++)
        unplaced_[c - 1] = c;
    construction_++;
    deathList_.assign(deathOrder_.begin(), deathOrder_.end());
    deathKept_ = 0;
    deathNext_ = 0;
    startRoute();
    sol.inserted = 1;
    sol[0] = 0;
    sol.vehicleUsed[0] = 0;
    sol.twUsed[0] = 0;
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

void Construction::placeCustomer(int destination) {
    const int w = tw_[destination];
    Solution& sol = *sol_;
    sol[step_] = destination;
    sol.ComputeCostSoFar(step_, problem_->startTW[destination][w], w);
    placedIn_[destination] = construction_;
    // The node leaves the route openers, and the other visits of its customer
    // are tested for the day spacing again before they open a route.
    spacingCheck_[destination] = construction_;
    if (problem_->distDays[destination] > 0)
        for (int k = 0; k < problem_->visits[destination]; k++)
            spacingCheck_[problem_->dummy[destination][k]] = construction_;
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
    route_++;
    routeStartPos_ = step_;
    startRoute();
    takeArc(source_, 0);
    source_ = 0;
    step_++;
    sol.noDepots++;
}

void Construction::startRoute() {
    alive_.assign(unplaced_.begin(), unplaced_.end());
    deathList_.erase(deathList_.begin() + static_cast<std::ptrdiff_t>(deathKept_),
                     deathList_.begin() + static_cast<std::ptrdiff_t>(deathNext_));
    deathKept_ = 0;
    deathNext_ = 0;
}

void Construction::closeLastRoute() {
    // Travel back and the service at the last node, as every other route of the
    // sequence is costed.
    const int u = (*sol_)[step_ - 1];
    takeArc(u, 0);
    sol_->costSoFar += problem_->distanceMatrix[u][0] + problem_->service;
}

int Construction::chooseNext(Ant& ant) {
    const int n = problem_->numberOfCustomers;
    Solution& sol = *sol_;
    // Nodes already in the sequence are no candidates of the rule, whatever an
    // evaluation would find; they are not evaluated.
    const Solution::AppendPoint point = sol.appendPoint(step_);
    if (prune_ && source_ != 0) {
        // Right after the route's first customer its departure is known.
        const bool late =
            step_ == routeStartPos_ + 2 && markDeadByDuration(sol.startService[routeStartPos_]);
        if (markDeadByTime(sol.startService[step_ - 1]) || late)
            dropDead();
    }
    if (len_ < n) {
        for (int s = 0; s < len_; s++) {
            const int c = nn[source_][s];
            if (!placed(ant, c) && dead_[c] != route_)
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
    if (source_ == 0 && point.indexed && point.at.vehicle == 0 && point.at.load == 0)
        return unit ? chooseOpener<true>(ant, point, w) : chooseOpener<false>(ant, point, w);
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
            if (dead_[c] != route_)
                live[kept++] = c;
            continue;
        }
        live[kept++] = c;
        candidates_[count] = c;
        const double weight = weightOf<UnitExponents>(c, etaValue, thetaValue, trail, w);
        weights_[count] = weight;
        weightSum += weight; // the roulette's running sum, in the rule's order
        sum[count] = weightSum;
        count++;
    }
    alive_.resize(kept);
    return ant.solutionStepWeighted(candidates_.data(), weights_.data(), sum, count, source_, rnd_,
                                    control_);
}

template <bool UnitExponents>
int Construction::chooseOpener(Ant& ant, const Solution::AppendPoint& point,
                               const Ant::Weights& w) {
    Solution& sol = *sol_;
    if (openersOf_ != construction_) {
        // A customer opens a route from an empty load unless its demand exceeds
        // its vehicle's capacity or the route could not return in time; its
        // weight stays the same all through the construction (its heuristics
        // depend on IN only, its trail from the depot changes only when it is taken).
        openersOf_ = construction_;
        openers_.clear();
        openerWeight_.clear();
        const double* trail = w.pheromoneMatrix[0];
        for (int c = 1; c < problem_->numberOfCustomers; c++) {
            const Solution::NodeFacts& facts = Solution::nodeFacts(c);
            if (placedIn_[c] == construction_ || facts.room < 0 || !facts.opensInTime)
                continue;
            double etaValue;
            double thetaValue;
            openingHeuristics(c, etaValue, thetaValue);
            openers_.push_back(c);
            openerWeight_.push_back(weightOf<UnitExponents>(c, etaValue, thetaValue, trail, w));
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
        if (spacingCheck_[c] == construction_) {
            spacingCheck_[c] = -1;
            if (placedIn_[c] == construction_ || sol.checkFeasibility(point, c) < 0)
                continue;
        }
        openers_[kept] = c;
        openerWeight_[kept] = openerWeight_[k];
        weightSum += openerWeight_[k];
        openerSum_[kept] = weightSum;
        kept++;
    }
    openers_.resize(kept);
    openerWeight_.resize(kept);
    const int chosen = ant.solutionStepWeighted(openers_.data(), openerWeight_.data(),
                                                openerSum_.data(), kept, source_, rnd_, control_);
    if (chosen > 0)
        tw_[chosen] = 0; // an opener's window, as its evaluation finds
    return chosen;
}

void Construction::openingHeuristics(int c, double& etaOut, double& thetaOut) {
    // From the depot (time 0, window 0) both values depend on c and IN[c] only.
    Opening& o = opening_[c];
    if (o.leftOut != IN[c]) {
        o.leftOut = IN[c];
        heuristics(c, 0, 0, problem_->distanceMatrix[0][c], problem_->startTW[c][0],
                   problem_->endTW[c][0], cubeOfLeftOut(c), o.eta, o.theta);
    }
    etaOut = o.eta;
    thetaOut = o.theta;
}

void Construction::takeArc(int from, int to) {
    if (onArc_)
        onArc_(control_, from, to);
}

void Construction::evaluateCandidate(int c) {
    evaluateAt(sol_->appendPoint(step_), c);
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
        if (prune_ && (AfterCustomer || source_ != 0) &&
            !(retest_[c].route == route_ && sol.startService[step_ - 1] < retest_[c].from) &&
            deadForRoute(c))
            dead_[c] = route_;
        return false;
    }
    if (!AfterCustomer && source_ == 0) {
        openingHeuristics(c, etaOut, thetaOut);
        return true;
    }
    if (AfterCustomer) {
        // The window test has read the window, the time at the ant's node and
        // the travel time already: the same values.
        heuristics(c, w, point.at.start, travel, chosen->start, chosen->end, cubedValue_[c], etaOut,
                   thetaOut);
        return true;
    }
    heuristics(c, w, sol.startService[step_ - 1], P.distanceMatrix[source_][c], P.startTW[c][w],
               P.endTW[c][w], cubeOfLeftOut(c), etaOut, thetaOut);
    return true;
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

[[gnu::always_inline]] inline void Construction::heuristics(int c, int w, double T, double D,
                                                            double B, double E, double cube,
                                                            double& etaOut, double& thetaOut) {
    const Problem& P = *problem_;
    // Time to the start of service: the travel, or the travel and the wait.
    const double delta = T + D > B ? D : B - T;
    const double x = delta * ((E - T) - cube);
    etaOut = x > 1 ? 1 / x : 1.0;

    // The window time the node still has after the chosen window.
    const LaterWindows& later = later_[static_cast<std::size_t>(c) * P.maxTW + w];
    const double y = later.length * (later.end - T - D) - later.cube;
    thetaOut = y > 1 ? 1 / y : 1.0;
}

void recordLeftOut(Ant& ant) {
    const int n = static_cast<int>(ant.customer_served.size());
    for (int c = 0; c < n; c++)
        if (!ant.customer_served[c])
            IN[c]++;
}
