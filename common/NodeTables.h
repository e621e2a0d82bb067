#ifndef NODE_TABLES_H
#define NODE_TABLES_H

#include <cmath>
#include <cstddef>
#include <vector>

#include "Problem.h"

// What the model's rules read of every node, derived once from an instance and
// never changed: the node facts of an append test, the windows in use, the
// later-window sums of the theta heuristic and the bounds the construction's
// pruning relies on. Problem::tables() builds it on first use; every solution,
// construction and search of the instance reads the same tables.
//
// Two facts here restate the time rule that Solution::advance applies (see
// there): a route opener's service start (openerStart) and whether a route it
// opens can return in time (opensInTime).
class NodeTables {
  public:
    explicit NodeTables(const Problem& problem);
    NodeTables(const NodeTables&) = delete;
    NodeTables& operator=(const NodeTables&) = delete;

    // What the feasibility test of an append reads of a node, in one record, so
    // that a test touches one place per candidate.
    struct NodeFacts {
        double toDepot;     // distanceMatrix[k][0]
        double openerStart; // service start of k as a route's first customer
        long long room;   // capacity[vehicle[k]] - demand[k]: the load a route bound to no vehicle
                          // may carry before k
        int vehicle;      // vehicle[k]
        int demand;       // demand[k]
        int distDays;     // distDays[k]
        int windows;      // windows in use (end not 0), listed by windowsOf(k)
        int firstWindow;  // where they stand in the list of all windows in use
        bool opensInTime; // a route opened by k can return to the depot in time
    };
    // One window in use of a node.
    struct Window {
        double start; // startTW[k][index]
        double end;   // endTW[k][index]
        int index;    // its window index
    };
    // What the theta heuristic needs of the windows after window w of node c.
    struct LaterWindows {
        double length; // summed lengths of the windows in use after w
        double end;    // end of the last of them, 0 without any
        double cube;   // (w + 1 + their number) cubed
    };

    const Problem& problem() const { return problem_; }
    const NodeFacts& facts(int k) const { return facts_[k]; }
    const NodeFacts* allFacts() const { return facts_.data(); } // facts(k) is allFacts()[k]
    // The windows in use of every node, node after node (windowsOf(k) starts at
    // allWindows() + facts(k).firstWindow).
    const Window* allWindows() const { return windows_.data(); }
    // The windows in use of node k in index order: the ones the window test
    // visits, absent pairs (end 0) left out.
    const Window* windowsOf(int k) const { return windows_.data() + facts_[k].firstWindow; }
    // Whether the depot takes a return arriving at a on a route that left at
    // departure: the test a depot entry meets.
    bool depotAccepts(double a, double departure) const {
        return depotTakes(facts_[0], windowsOf(0), problem_, a, departure);
    }
    // The same test from the depot's facts and windows, for the append test,
    // which holds them at hand.
    static inline bool depotTakes(const NodeFacts& depot, const Window* windows, const Problem& P,
                                  double a, double departure);
    // The later windows of node c after window w stand at c * maxTW + w.
    const LaterWindows* allLater() const { return later_.data(); }

    // The construction's pruning. It is exact for instances without negative
    // (or undefined) times: within a route the service starts only grow.
    bool pruneExact() const { return pruneExact_; }
    bool loadsGrow() const { return loadsGrow_; } // no demand is negative
    // The shortest travel time into c from another node (infinite when the
    // pruning is not exact: not computed then).
    double nearestIn(int c) const { return nearestIn_[c]; }
    const double* allNearestIn() const { return nearestIn_.data(); }
    double lastStart(int c) const { return lastStart_[c]; } // latest start of its windows in use
    double lastEnd(int c) const { return lastEnd_[c]; }     // latest end of its windows in use
    // Its earliest window start + service + travel to the depot (infinite
    // without a window: such a customer is always dead).
    double shortestReturn(int c) const { return shortestReturn_[c]; }
    // The customers by the time they die for a route (about): when even the
    // earliest arrival comes after the start and at or after the end of each
    // of their windows. Empty when the pruning is not exact.
    const std::vector<int>& deathOrder() const { return deathOrder_; }
    // The customers by shortestReturn, latest first. Empty when the pruning is not exact.
    const std::vector<int>& returnOrder() const { return returnOrder_; }

    // pow(k, 3) of a whole count k, without the call while k cubed stays below
    // 2^53: the product is then exact, and so is pow's value there (its error is
    // below one unit in the last place), the same double.
    static double cubeOfCount(long long k) {
        if (k >= 0 && k <= (1LL << 17)) {
            const double x = static_cast<double>(k);
            return x * x * x;
        }
        return std::pow(static_cast<double>(k), 3);
    }

  private:
    void buildFacts();
    void buildLaterWindows();
    void buildPruning();

    const Problem& problem_;             // the instance
    std::vector<NodeFacts> facts_;       // per node: its facts
    std::vector<Window> windows_;        // the windows in use of every node, node after node
    std::vector<LaterWindows> later_;    // per node and window, at c * maxTW + w
    bool pruneExact_ = false;            // see pruneExact
    bool loadsGrow_ = false;             // see loadsGrow
    std::vector<double> nearestIn_;      // per node: see nearestIn
    std::vector<double> lastStart_;      // per node: see lastStart
    std::vector<double> lastEnd_;        // per node: see lastEnd
    std::vector<double> shortestReturn_; // per node: see shortestReturn
    std::vector<int> deathOrder_;        // see deathOrder
    std::vector<int> returnOrder_;       // see returnOrder
};

inline bool NodeTables::depotTakes(const NodeFacts& f, const Window* windows, const Problem& P,
                                   double a, double departure) {
    for (int t = 0; t < f.windows; t++) {
        const Window& w = windows[t];
        if (w.start >= a)
            return w.start + f.toDepot + P.service - departure <= P.duration;
        if (w.end > a)
            return a + f.toDepot - departure <= P.duration;
    }
    return false;
}

#endif
