#include "SolutionChecker.h"

#include <climits>
#include <cmath>
#include <sstream>

#include "Problem.h"
#include "TextFormat.h"

namespace {

constexpr double MINUTES_PER_DAY = 1440.0;

} // namespace

SolutionChecker::SolutionChecker(const Problem& problem) : problem_(problem) {}

CheckResult SolutionChecker::check(const std::vector<int>& sequence) {
    const Problem& P = problem_;
    const int n = P.numberOfCustomers;
    seq_ = sequence;
    const int length = static_cast<int>(seq_.size());
    start_.assign(length, 0.0);
    load_.assign(length, 0);
    vehicle_.assign(length, 0);
    seenAt_.assign(n, -1);
    route_ = 1;
    departure_ = 0;
    prev_ = 0;
    result_ = CheckResult();
    result_.routeRecords.emplace_back();

    for (int i = 1; i < length; i++) {
        const int j = seq_[i];
        if (j < 0 || j >= n) {
            std::ostringstream detail;
            detail << "not a node of the instance (0 to " << n - 1 << ")";
            report("range", i, detail.str());
            continue;
        }
        if (j == 0)
            closeRoute(i);
        else if (seq_[prev_] == 0)
            openRoute(i);
        else
            continueRoute(i);
        prev_ = i;
    }
    if (seq_[prev_] == 0) {
        report("empty", prev_, "the route has no customer", false);
    } else {
        // The implied return after the last route meets the test of a depot
        // entry; it stands at the position after the sequence.
        seq_.push_back(0);
        checkReturn(length);
        seq_.pop_back();
    }
    endRoute(); // the implied return after the last route
    result_.routes = route_;
    checkMissing();
    return result_;
}

// A depot entry: closes the route walked so far.
void SolutionChecker::closeRoute(int i) {
    const int y = seq_[prev_];
    if (y == 0)
        report("empty", prev_, "the route has no customer", false);
    else
        checkReturn(i);
    endRoute();
    vehicle_[i] = 0;
    load_[i] = 0;
    route_++;
    departure_ = i;
    result_.routeRecords.emplace_back();
}

// The return from the last node of the route to the depot: its cost, and the
// route's duration and distance.
void SolutionChecker::endRoute() {
    const Problem& P = problem_;
    const int y = seq_[prev_];
    const double back = P.distanceMatrix[y][0] + P.service;
    result_.cost += back;
    result_.distance += P.distanceMatrix[y][0];
    RouteRecord& route = result_.routeRecords.back();
    route.distance += P.distanceMatrix[y][0];
    route.duration = start_[prev_] + back - start_[departure_];
}

// Adds the visit at position i, travelled to over distance, to the route walked.
void SolutionChecker::recordVisit(int i, double distance, double arrival, int window) {
    const int j = seq_[i];
    result_.distance += distance;
    RouteRecord& route = result_.routeRecords.back();
    route.distance += distance;
    route.vehicle = vehicle_[i];
    route.load = load_[i];
    VisitRecord visit;
    visit.node = j;
    visit.customer = problem_.original[j];
    visit.arrival = arrival;
    visit.start = start_[i];
    visit.window = window;
    // The day of the service start, held to the int range (a start of a
    // thousand million days or one that is not a number has no meaningful day).
    const double day = std::floor(start_[i] / MINUTES_PER_DAY);
    visit.day = !(day == day)    ? 0
                : day <= INT_MIN ? INT_MIN
                : day >= INT_MAX ? INT_MAX
                                 : static_cast<int>(day);
    route.visits.push_back(visit);
}

// The return to the depot at position i, tested like any arrival: the depot's
// windows and the duration limit (its arrival already holds the last
// customer's service).
void SolutionChecker::checkReturn(int i) {
    const Problem& P = problem_;
    const double departure = start_[departure_];
    const double a = start_[prev_] + P.distanceMatrix[seq_[prev_]][0] + P.service;
    double s = a;
    bool waited = false;
    int window = -1;
    if (!reachWindow(0, a, s, waited, window)) {
        report("window", i, "return at " + fixed6(a) + " reaches none of the depot's windows");
        return;
    }
    const double elapsed = waited ? s + P.distanceMatrix[0][0] + P.service - departure
                                  : a + P.distanceMatrix[0][0] - departure;
    if (!(elapsed <= P.duration)) {
        std::ostringstream detail;
        detail << "the route lasts " << fixed6(elapsed) << " from its departure at "
               << fixed6(departure) << ", above the limit " << P.duration;
        report("duration", i, detail.str());
    }
}

// The first customer of a route: no window or duration test. The vehicle leaves
// late enough to arrive exactly at the start of window 0 when it can, else at 0.
void SolutionChecker::openRoute(int i) {
    const Problem& P = problem_;
    const int j = seq_[i];
    noteVisit(i);
    checkCapacity(i, P.vehicle[j], P.demand[j]);

    const double g = P.startTW[j][0] - P.distanceMatrix[0][j];
    if (g > 0) {
        start_[prev_] = g;
        start_[i] = P.startTW[j][0];
    } else {
        start_[prev_] = 0;
        start_[i] = P.distanceMatrix[0][j];
    }
    result_.cost += start_[i] - start_[prev_];
    load_[i] = P.demand[j];
    vehicle_[i] = P.vehicle[j];
    recordVisit(i, P.distanceMatrix[0][j], start_[i], 0);
    checkDaySpacing(i);
}

// A customer after the first: the route's vehicle, its load, the first window
// that can be reached and the duration of the route up to the return from it.
void SolutionChecker::continueRoute(int i) {
    const Problem& P = problem_;
    const int j = seq_[i];
    const int y = seq_[prev_];
    noteVisit(i);
    const int rv = vehicle_[prev_];
    const int cv = P.vehicle[j];
    if (!(cv == rv || rv == 0 || cv == 0)) {
        std::ostringstream detail;
        detail << "requires vehicle " << cv << ", the route is bound to vehicle " << rv;
        report("vehicle", i, detail.str());
    }
    const long long load = load_[prev_] + P.demand[j];
    checkCapacity(i, rv != 0 ? rv : cv, load);

    const double departure = start_[departure_];
    const double a = start_[prev_] + P.distanceMatrix[y][j] + P.service;
    double s = a; // a visit that reaches no window is taken as served on arrival
    bool waited = false;
    int window = -1;
    if (!reachWindow(j, a, s, waited, window)) {
        report("window", i, "arrival at " + fixed6(a) + " reaches none of its windows");
    } else {
        const double elapsed = s + P.service + P.distanceMatrix[j][0] - departure;
        if (!(elapsed <= P.duration)) {
            std::ostringstream detail;
            detail << "service at " << fixed6(s) << " and the return make the route last "
                   << fixed6(elapsed) << " from its departure at " << fixed6(departure)
                   << ", above the limit " << P.duration;
            report("duration", i, detail.str());
        }
    }

    start_[i] = s;
    result_.cost += start_[i] - start_[prev_];
    vehicle_[i] = rv != 0 ? rv : cv;
    load_[i] = load;
    recordVisit(i, P.distanceMatrix[y][j], a, window);
    checkDaySpacing(i);
}

// The first window of node that an arrival at a can use: it waits for a window
// that starts at or after a, or is served at a inside a window that ends after
// a (arriving exactly at a window's end does not reach it). Absent windows
// (end 0) are skipped. Sets start, waited and index when one is found.
bool SolutionChecker::reachWindow(int node, double a, double& start, bool& waited,
                                  int& index) const {
    const Problem& P = problem_;
    for (int tw = 0; tw < P.maxTW; tw++) {
        if (P.endTW[node][tw] == 0)
            continue;
        if (P.startTW[node][tw] >= a) {
            start = P.startTW[node][tw];
            waited = true;
            index = tw;
            return true;
        }
        if (P.endTW[node][tw] > a) {
            start = a;
            waited = false;
            index = tw;
            return true;
        }
    }
    return false;
}

// Records the first position of the node at i and reports any later one. A
// repeated visit is still tested and costed like any other.
void SolutionChecker::noteVisit(int i) {
    const int j = seq_[i];
    if (seenAt_[j] >= 0)
        report("repeated", i, "already at position " + std::to_string(seenAt_[j]));
    else
        seenAt_[j] = i;
}

void SolutionChecker::checkCapacity(int i, int type, long long load) {
    const int capacity = problem_.capacity[type];
    if (load <= capacity)
        return;
    std::ostringstream detail;
    detail << "load " << load << " exceeds the capacity " << capacity;
    if (type == 0)
        detail << " of a route bound to no vehicle";
    else
        detail << " of vehicle " << type;
    report("capacity", i, detail.str());
}

// Two visits of one customer must lie at least distDays whole days apart; the
// difference of the two starts in days is truncated toward zero.
void SolutionChecker::checkDaySpacing(int i) {
    const Problem& P = problem_;
    const int j = seq_[i];
    if (P.distDays[j] <= 0)
        return;
    const double s = start_[i];
    for (int z = 0; z < i; z++) {
        const int other = seq_[z];
        // (a repeated node is reported as such, not against itself)
        if (other <= 0 || other >= P.numberOfCustomers || other == j)
            continue;
        if (P.original[other] != P.original[j])
            continue;
        const double days = std::trunc(start_[z] / MINUTES_PER_DAY - s / MINUTES_PER_DAY);
        if (std::fabs(days) < P.distDays[j]) {
            std::ostringstream detail;
            detail << "service at " << fixed6(s) << " is " << std::fabs(days)
                   << " whole days from the visit of node " << other << " at position " << z
                   << " (service at " << fixed6(start_[z]) << "), at least " << P.distDays[j]
                   << " required";
            report("day-spacing", i, detail.str());
        }
    }
}

void SolutionChecker::checkMissing() {
    const Problem& P = problem_;
    for (int k = 1; k < P.numberOfCustomers; k++) {
        if (seenAt_[k] >= 0)
            continue;
        Violation v;
        v.rule = "missing";
        v.hasNode = true;
        v.node = k;
        v.detail = "not in the sequence";
        if (P.original[k] != k)
            v.detail += " (a further visit of customer " + std::to_string(P.original[k]) + ")";
        result_.violations.push_back(v);
    }
}

void SolutionChecker::report(const char* rule, int i, const std::string& detail, bool withNode) {
    Violation v;
    v.rule = rule;
    v.route = route_;
    v.position = i;
    v.hasNode = withNode;
    v.node = seq_[i];
    v.detail = detail;
    result_.violations.push_back(v);
}
