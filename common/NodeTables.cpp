/*
 * Turns an instance into flat lookup tables when the object is constructed; nothing here changes
 * them afterwards. The first step packs the windows in use into one list and records for each node
 * where its share begins. The second sums, for each node and window, what still lies after that
 * window. The third decides whether pruning by time is exact and, if so, ranks the customers by
 * two bounds. The instance is held by reference, so it must outlive the tables.
 */
#include "NodeTables.h"

#include <algorithm>
#include <limits>
#include <utility>

NodeTables::NodeTables(const Problem& problem) : problem_(problem) {
    buildFacts();
    buildLaterWindows();
    buildPruning();
}

void NodeTables::buildFacts() {
    const Problem& P = problem_;
    const int n = P.numberOfCustomers;
    const int W = P.maxTW;
    facts_.resize(static_cast<std::size_t>(n));
    std::size_t inUse = 0;
    for (int k = 0; k < n; k++)
        for (int tw = 0; tw < W; tw++)
            inUse += P.endTW[k][tw] != 0;
    // Sized by the count above because the fill below writes by index.
    windows_.resize(inUse);
    int next = 0;
    for (int k = 0; k < n; k++) {
        NodeFacts& f = facts_[k];
        // Departure time that would reach k exactly at the start of window 0. With start 30 and
        // travel 20 it is 10 and service starts at 30; with travel 45 it is -15, so the route
        // leaves at 0 and service starts on arrival at 45.
        const double g = P.startTW[k][0] - P.distanceMatrix[0][k];
        f = NodeFacts{P.distanceMatrix[k][0],
                      g > 0 ? P.startTW[k][0] : P.distanceMatrix[0][k],
                      static_cast<long long>(P.capacity[P.vehicle[k]]) - P.demand[k],
                      P.vehicle[k],
                      P.demand[k],
                      P.distDays[k],
                      0,
                      next,
                      false};
        for (int tw = 0; tw < W; tw++)
            if (P.endTW[k][tw] != 0) {
                windows_[next++] = Window{P.startTW[k][tw], P.endTW[k][tw], tw};
                f.windows++;
            }
    }
    // A route's first customer is served from where the cost update puts it,
    // after a departure at g or at 0; the depot's windows are listed by now.
    for (int k = 0; k < n; k++) {
        const double g = P.startTW[k][0] - P.distanceMatrix[0][k];
        NodeFacts& f = facts_[k];
        f.opensInTime = depotAccepts(f.openerStart + f.toDepot + P.service, g > 0 ? g : 0);
    }
}

void NodeTables::buildLaterWindows() {
    const Problem& P = problem_;
    later_.resize(static_cast<std::size_t>(P.numberOfCustomers) * P.maxTW);
    for (int c = 0; c < P.numberOfCustomers; c++)
        for (int w = 0; w < P.maxTW; w++) {
            // The same sums, in the same order, as a scan of the later windows.
            int k = w + 1;
            // Overwritten by each later window in use, so the one with the highest index wins.
            double end = 0.0;
            double length = 0.0;
            for (int t = w + 1; t < P.maxTW; t++) {
                if (P.endTW[c][t] > 0) {
                    end = P.endTW[c][t];
                    length += P.endTW[c][t] - P.startTW[c][t];
                    k++;
                }
            }
            // With four windows, w = 0 and windows 1 and 3 in use, k goes from 1 to 3 and the cube
            // is 27.
            later_[static_cast<std::size_t>(c) * P.maxTW + w] =
                LaterWindows{length, end, cubeOfCount(k)};
        }
}

void NodeTables::buildPruning() {
    const Problem& P = problem_;
    const int n = P.numberOfCustomers;
    pruneExact_ = P.service >= 0;
    for (int c = 0; c < n && pruneExact_; c++)
        for (int w = 0; w < P.maxTW; w++)
            if (std::isnan(P.startTW[c][w]) || std::isnan(P.endTW[c][w]))
                pruneExact_ = false;
    const double infinity = std::numeric_limits<double>::infinity();
    nearestIn_.assign(n, infinity);
    for (int a = 0; a < n && pruneExact_; a++)
        for (int b = 0; b < n; b++) {
            const double d = P.distanceMatrix[a][b];
            // Written as a negation so that NaN fails too.
            if (!(d >= 0)) {
                pruneExact_ = false;
                break;
            }
            if (a != b && d < nearestIn_[b])
                nearestIn_[b] = d;
        }
    loadsGrow_ = std::all_of(P.demand, P.demand + n, [](int d) { return d >= 0; });

    // Per customer, from its windows in use: the latest start and end (deaths by
    // time) and the earliest start, which gives the same sum as the route's
    // duration test (infinite without a window: such a customer is always dead).
    lastStart_.assign(n, -infinity);
    lastEnd_.assign(n, -infinity);
    shortestReturn_.assign(n, infinity);
    std::vector<std::pair<double, int>> byDeath;
    std::vector<std::pair<double, int>> byReturn;
    for (int c = 1; c < n && pruneExact_; c++) {
        double earliestStart = infinity;
        for (int tw = 0; tw < P.maxTW; tw++)
            if (P.endTW[c][tw] != 0) {
                lastStart_[c] = std::max(lastStart_[c], P.startTW[c][tw]);
                lastEnd_[c] = std::max(lastEnd_[c], P.endTW[c][tw]);
                earliestStart = std::min(earliestStart, P.startTW[c][tw]);
            }
        // A last service start from which even the shortest trip arrives too late: with latest end
        // 100, nearest travel 12 and service 10 the key is 78. A customer without windows gets
        // minus infinity and sorts first.
        byDeath.emplace_back(std::max(lastStart_[c], lastEnd_[c]) - nearestIn_[c] - P.service, c);
        shortestReturn_[c] = earliestStart + P.service + P.distanceMatrix[c][0];
        byReturn.emplace_back(-shortestReturn_[c], c); // latest first
    }
    // Equal keys fall back to the customer number, which keeps the order deterministic.
    const auto order = [](std::vector<std::pair<double, int>>& keyed, std::vector<int>& out) {
        std::sort(keyed.begin(), keyed.end());
        for (const auto& entry : keyed)
            out.push_back(entry.second);
    };
    order(byDeath, deathOrder_);
    order(byReturn, returnOrder_);
}
