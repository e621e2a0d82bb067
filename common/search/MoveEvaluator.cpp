/*
 * Prices a changed route by continuing from the cursor cached before its first change. Each
 * evaluation runs begin, then enter and finish for every changed route, then spacingHolds, which
 * reads the starts that walk recorded on the way. Nothing in the solution is modified, so a
 * refused move needs no undoing.
 */
#include "MoveEvaluator.h"

namespace search {

namespace {
// Stands in for route -1, so a new route takes the same path: a fresh cursor and no suffix.
const Route EMPTY_ROUTE;
}

MoveEvaluator::MoveEvaluator(const SearchSolution& solution)
    : S_(&solution), P(solution.P), T(solution.P.tables()), stamp(solution.P.numberOfCustomers, -1),
      newStart(solution.P.numberOfCustomers, 0) {}

void MoveEvaluator::begin() {
    // Raising the number outdates every stamp at once, without clearing an array per move.
    move_++;
    walked.clear();
}

inline bool MoveEvaluator::walk(Cursor& c, int x) {
    if (!appendCustomer(T, c, x))
        return false;
    // Only customers with a spacing rule are recorded, which keeps the final check short.
    if (S_->spaced && P.distDays[x] > 0) {
        stamp[x] = move_;
        newStart[x] = c.start;
        walked.push_back(x);
    }
    return true;
}

bool MoveEvaluator::enter(int r, int keep, const Segment* segments, int count, Cursor& c) {
    evaluations++;
    const Route& base = r >= 0 ? S_->routes[r] : EMPTY_ROUTE;
    c = base.before(keep);
    for (int k = 0; k < count; k++) {
        const Segment& s = segments[k];
        for (int t = 0; t < s.count; t++)
            if (!walk(c, s.nodes[s.reversed ? s.count - 1 - t : t]))
                return false;
    }
    return true;
}

bool MoveEvaluator::finish(int r, int from, Cursor& c, double& cost) {
    const Route& base = r >= 0 ? S_->routes[r] : EMPTY_ROUTE;
    const int size = base.size();
    for (int q = from; q < size; q++) {
        if (!walk(c, base.nodes[q]))
            return false;
        const Cursor& old = base.after[q];
        if (c.start == old.start && c.departure == old.departure && c.vehicle == old.vehicle) {
            // The old timing resumes: the rest of the route only carries a
            // different load.
            if (c.load - old.load > base.slack[q + 1])
                return false;
            cost = base.cost;
            return true;
        }
    }
    cost = routeTime(P, c);
    return true;
}

bool MoveEvaluator::route(int r, int keep, const Segment* segments, int count, int from,
                          double& cost) {
    Cursor c;
    return enter(r, keep, segments, count, c) && finish(r, from, c, cost);
}

bool MoveEvaluator::spacingHolds() const {
    for (int x : walked) {
        const int days = P.distDays[x];
        const double s = newStart[x];
        for (int k = 0; k < P.visits[x]; k++) {
            const int m = P.dummy[x][k];
            if (m == x)
                continue;
            double other;
            // A visit walked in this move counts at its new start, any other at its current one.
            // Unplaced visits impose nothing.
            if (stamp[m] == move_)
                other = newStart[m];
            else if (S_->placed(m))
                other = S_->startOf(m);
            else
                continue;
            if (!Solution::daysApart(other, s, days))
                return false;
        }
    }
    return true;
}

} // namespace search
