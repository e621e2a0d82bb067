#include "nearestNeighbor.h"

#include <cstdlib>
#include <iostream>
#include <vector>

#include "ProcessExit.h"

namespace {

constexpr double SCORE_LIMIT = 10000000; // a score at or above this is never chosen

// Weights of the three terms of a candidate's score.
struct Coefficients {
    double c1, c2, c3;
};

// The best candidate of one step.
struct Choice {
    int node = -1;              // best_cust, -1 while none
    int tw = -1;                // best_tw
    double score = SCORE_LIMIT; // best_result
};

double score(const Coefficients& c, double dist, double waiting, double urgency) {
    return c.c1 * dist + c.c2 * waiting + c.c3 * urgency;
}

// Scores every unserved feasible node for position i. At a route start the
// waiting term is 0. fallback receives the lowest-scored feasible node whatever
// its score (lowest node among equal scores).
Choice scoreCandidates(Solution& sol, const std::vector<bool>& served, int i, const Coefficients& c,
                       Choice* fallback) {
    const Problem& P = *sol.getProblem();
    const int y = sol[i - 1];
    Choice best;
    for (int k = 0; k < P.numberOfCustomers; k++) {
        if (served[k])
            continue;
        const int tw = sol.checkFeasibility(k, i);
        if (tw < 0)
            continue;
        const double dist = P.distanceMatrix[y][k];
        double waiting = 0;
        if (y != 0 && P.startTW[k][tw] > sol.startService[i - 1] + dist)
            waiting = P.startTW[k][tw] - (sol.startService[i - 1] + dist);
        const double urgency = P.endTW[k][tw] - dist;
        const double result = score(c, dist, waiting, urgency);
        if (best.score > result) {
            best.node = k;
            best.tw = tw;
            best.score = result;
        }
        if (fallback && (fallback->node < 0 || result < fallback->score)) {
            fallback->node = k;
            fallback->tw = tw;
            fallback->score = result;
        }
    }
    return best;
}

// The lowest-numbered unserved node that may open a route at position i, or -1.
int firstFeasibleOpener(Solution& sol, const std::vector<bool>& served, int i) {
    const int n = sol.getProblem()->numberOfCustomers;
    for (int k = 0; k < n; k++)
        if (!served[k] && sol.checkFeasibility(k, i) >= 0)
            return k;
    return -1;
}

int firstUnserved(const std::vector<bool>& served) {
    for (std::size_t k = 0; k < served.size(); k++)
        if (!served[k])
            return static_cast<int>(k);
    return -1;
}

[[noreturn]] void cannotOpenRoute(const Problem& P, int node) {
    std::cerr << "Error: no unserved node fits an empty route; node " << node << " (customer "
              << P.original[node] << ") cannot be placed" << std::endl;
    endProcess(2);
}

// The state shared by both constructions.
class Builder {
  public:
    Builder(Solution& sol, bool randomized) : sol_(sol), P_(*sol.getProblem()) {
        sol_.costSoFar = 0;
        sol_.noDepots = 0;
        sol_[0] = 0;
        sol_.twUsed[0] = 0;
        if (randomized)
            sol_.vehicleUsed[0] = 0;
        served_.assign(P_.numberOfCustomers, false);
        served_[0] = true;
    }

    bool done() const { return placed_ >= P_.numberOfCustomers - 1; }
    // Advances to the next position; true when it opens a route.
    bool advance() { return sol_[++i_ - 1] == 0; }
    int position() const { return i_; }
    const std::vector<bool>& served() const { return served_; }

    void append(int k, int tw) {
        sol_[i_] = k;
        served_[k] = true;
        placed_++;
        sol_.ComputeCostSoFar(i_, P_.startTW[k][tw], tw);
    }

    void closeRoute() {
        sol_.noDepots++;
        sol_[i_] = 0;
        sol_.ComputeCostSoFar(i_, 0.0, 0);
    }

    // The implicit return from the last node and the node count.
    void finish() {
        const int x = sol_[i_];
        sol_.costSoFar += P_.distanceMatrix[x][0] + P_.service;
        sol_.inserted = P_.numberOfCustomers;
    }

    // Stops at position i, with a route start that no node can take.
    void stopUnfinished() { sol_.inserted = placed_ + 1; }

  private:
    Solution& sol_;
    const Problem& P_;
    std::vector<bool> served_; // per node: already in the sequence
    int placed_ = 0;           // customers placed
    int i_ = 0;                // current position
};

// Continues the route at the builder's position: appends the best candidate or closes the route.
void continueRoute(Builder& b, Solution& sol, const Coefficients& c) {
    const Choice best = scoreCandidates(sol, b.served(), b.position(), c, nullptr);
    if (best.node >= 0)
        b.append(best.node, best.tw);
    else
        b.closeRoute();
}

} // namespace

void nearestNeighbor(Solution& solution) {
    Control& control = solution.getControl();
    Builder b(solution, false);
    const Coefficients c{control.getC1(), control.getC2(), control.getC3()};
    while (!b.done()) {
        if (b.advance()) {
            Choice fallback;
            const Choice best = scoreCandidates(solution, b.served(), b.position(), c, &fallback);
            if (best.node >= 0)
                b.append(best.node, best.tw);
            else if (fallback.node >= 0)
                b.append(fallback.node, fallback.tw);
            else
                cannotOpenRoute(*solution.getProblem(), firstUnserved(b.served()));
        } else {
            continueRoute(b, solution, c);
        }
    }
    b.finish();
}

void randomizedNearestNeighbor(Random* rnd, Solution& solution) {
    Control& control = solution.getControl();
    const int n = solution.getProblem()->numberOfCustomers;
    Builder b(solution, true);
    const Coefficients c{control.getCC1(), control.getCC2(), control.getCC3()};
    while (!b.done()) {
        if (b.advance()) {
            const int i = b.position();
            const int lowest = firstFeasibleOpener(solution, b.served(), i);
            if (lowest < 0) {
                b.stopUnfinished();
                return;
            }
            // Draw openers until one is unserved and feasible; a draw of exactly 0
            // (a stream that only gives 0) takes the lowest feasible one instead.
            int k = -1;
            while (k < 0) {
                const double r = rnd->next();
                if (r == 0) {
                    k = lowest;
                    break;
                }
                const int drawn = static_cast<int>(r * n);
                if (drawn < n && !b.served()[drawn] && solution.checkFeasibility(drawn, i) >= 0)
                    k = drawn;
            }
            b.append(k, 0);
        } else {
            continueRoute(b, solution, c);
        }
    }
    b.finish();
}
