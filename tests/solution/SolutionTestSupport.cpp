/*
 * Builds solutions for the tests position by position and judges sequences by an evaluation of its
 * own. appendSequence fills a Solution in sequence order, since the test of position i rests on
 * positions 0 to i - 1, and buildComplete then adds the last return to the cost. evaluate reads
 * just a Problem and a sequence, so its verdict does not lean on the code under test. TestRun owns
 * the Control that the solutions report through, and must outlive them.
 */
#include "SolutionTestSupport.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace solution_test {

TestRun::TestRun(const std::vector<std::string>& options)
    : outPath_(testing_support::tempPath("solution-run")) {
    // argv will point into these strings, so all options are inserted before the first pointer is
    // taken.
    std::vector<std::string> args{"solution_tests", "-i", "/dev/null", "-o", outPath_};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // args.size() leaves out this closing null, as argc does for a real main.
    argv.push_back(nullptr);
    control_ = std::make_unique<Control>(static_cast<int>(args.size()), argv.data());
    control_->beginTry();
}

TestRun::~TestRun() {
    // The Control goes first, so that the file is removed only once its writer is gone.
    control_.reset();
    std::remove(outPath_.c_str());
}

// Reads the file from its start at each call: the result holds the whole run so far, not just the
// lines since the last call.
std::vector<TestRun::Best> TestRun::bests() {
    control_->getOutputStream().flush();
    std::vector<Best> found;
    for (const std::string& line : testing_support::lines(testing_support::readFile(outPath_))) {
        if (line.rfind("best ", 0) != 0)
            continue;
        // A line begins with "best", the cost, "depots" and the route count; the two words are
        // read only to get past them.
        std::istringstream fields(line);
        std::string word, depots;
        Best best{};
        fields >> word >> best.cost >> depots >> best.routes;
        found.push_back(best);
    }
    return found;
}

// Each call reads the file into a new Problem, so a test may edit its instance without touching
// that of another test.
Problem& fileProblem(const std::string& path, double service) {
    // Kept reachable to the end: a Problem is never released.
    static auto* kept = new std::vector<Problem*>;
    std::ifstream in(path);
    kept->push_back(new Problem(in, service, path));
    return *kept->back();
}

Problem& fixtureProblem(const std::string& name, double service) {
    return fileProblem(testing_support::fixturePath("solution/" + name), service);
}

namespace {

// The window node j would use at position i by the window, duration and day
// rules alone, without asking that its route can close after it (the
// provisional test, on a copy of positions 0 .. i - 1 that is undone after).
int windowIgnoringTheReturn(Solution& sol, int j, int i) {
    struct Saved {
        int node, vehicle, load, tw;
        double start;
    };
    std::vector<Saved> saved;
    for (int p = 0; p < i; p++) {
        saved.push_back({sol.node_prov[p], sol.vehicleUsed_prov[p], sol.tot_quantity_prov[p],
                         sol.twUsed_prov[p], sol.startService_prov[p]});
        sol.node_prov[p] = sol[p];
        sol.vehicleUsed_prov[p] = sol.vehicleUsed[p];
        sol.tot_quantity_prov[p] = sol.tot_quantity[p];
        sol.twUsed_prov[p] = sol.twUsed[p];
        sol.startService_prov[p] = sol.startService[p];
    }
    const int tw = sol.checkFeasibilityProv(j, i);
    // Without this, a build that came through here would leave node_prov[0] changed, and the swap
    // tests take its start value -1 as the sign that nothing was evaluated.
    for (int p = 0; p < i; p++) {
        sol.node_prov[p] = saved[p].node;
        sol.vehicleUsed_prov[p] = saved[p].vehicle;
        sol.tot_quantity_prov[p] = saved[p].load;
        sol.twUsed_prov[p] = saved[p].tw;
        sol.startService_prov[p] = saved[p].start;
    }
    return tw;
}

} // namespace

void appendSequence(Solution& sol, const std::vector<int>& seq) {
    const Problem& P = *sol.getProblem();
    sol.costSoFar = 0;
    sol.noDepots = 0;
    sol[0] = 0;
    sol.twUsed[0] = 0;
    int placed = 0;
    for (std::size_t p = 1; p < seq.size(); p++) {
        const int i = static_cast<int>(p);
        const int node = seq[p];
        if (node == 0) {
            sol.noDepots++;
            sol[i] = 0;
            sol.ComputeCostSoFar(i, 0.0, 0);
            continue;
        }
        // A fixture may hold a route that cannot close in time, to test what follows.
        int tw = sol.checkFeasibility(node, i);
        if (tw < 0)
            tw = windowIgnoringTheReturn(sol, node, i);
        // Refused by the rules themselves, not by the return alone. inserted is not updated on
        // this path.
        if (tw < 0) {
            ADD_FAILURE() << "node " << node << " refused at position " << i;
            return;
        }
        sol[i] = node;
        sol.ComputeCostSoFar(i, P.startTW[node][tw], tw);
        placed++;
    }
    // The one added is the depot at position 0, so inserted + noDepots is the sequence length: {0,
    // 1, 0, 2} places 2 customers, giving 3 + 1 = 4.
    sol.inserted = placed + 1;
}

void buildComplete(Solution& sol, const std::vector<int>& seq) {
    appendSequence(sol, seq);
    const Problem& P = *sol.getProblem();
    // appendSequence has counted up to the last entry only. seq must not be empty, since the
    // vehicle returns from seq.back().
    sol.costSoFar += P.distanceMatrix[seq.back()][0] + P.service;
}

std::vector<int> sequenceOf(const Solution& sol) {
    return std::vector<int>(sol.begin(), sol.begin() + sol.inserted + sol.noDepots);
}

namespace {

constexpr double DAY = 1440.0;

// How the node x arriving at a is served: the service start s, and whether the
// vehicle waits for the window. False when no window is reached.
bool serviceStart(const Problem& P, int x, double a, double& s, bool& waits) {
    for (int w = 0; w < P.maxTW; w++) {
        if (P.endTW[x][w] == 0)
            continue; // an absent pair
        // An arrival exactly at the start counts as waiting, and one exactly at the end misses the
        // window. With a window from 100 to 150, arriving at 100 waits, 149 is served at once and
        // 150 moves on to the next pair. If no pair is reached, s keeps its earlier value.
        waits = P.startTW[x][w] >= a;
        if (waits || P.endTW[x][w] > a) {
            s = waits ? P.startTW[x][w] : a;
            return true;
        }
    }
    return false;
}

std::string at(const char* rule, std::size_t position) {
    std::ostringstream text;
    text << rule << " at position " << position;
    return text.str();
}

// Evaluates the route of positions first .. end - 1 (end: its depot entry, or
// the end of the sequence) and returns its time from departure to return.
double evaluateRoute(const Problem& P, const std::vector<int>& seq, std::size_t first,
                     std::size_t end, std::vector<double>& start,
                     std::vector<std::string>& violations) {
    const auto& d = P.distanceMatrix;
    // 0 means still free, and a free route is held to capacity[0].
    int bound = 0; // vehicle the route is bound to
    int load = 0;
    double departure = 0;
    double s = 0; // service start at the current customer
    for (std::size_t q = first; q < end; q++) {
        const int x = seq[q];
        if (P.vehicle[x] != 0 && bound != 0 && P.vehicle[x] != bound)
            violations.push_back(at("vehicle", q));
        // Binding comes before the capacity test, so the customer that binds the route is already
        // measured against its own vehicle. In vehicles.txt, node 4 (demand 6) followed by node 5
        // (12, vehicle 2) makes 18, which fits the 20 of vehicle 2 though not the 10 of a free
        // route.
        if (bound == 0)
            bound = P.vehicle[x];
        load += P.demand[x];
        if (load > P.capacity[bound])
            violations.push_back(at("capacity", q));
        if (q == first) {
            // The vehicle leaves just in time for the first window, but not before 0: a start of
            // 100 at distance 50 gives departure 50 and service at 100, while a start of 30 gives
            // departure 0 and service at 50. The opening customer gets no window or duration test
            // here.
            const double g = P.startTW[x][0] - d[0][x];
            departure = g > 0 ? g : 0;
            s = g > 0 ? P.startTW[x][0] : d[0][x];
        } else {
            bool waits = false;
            if (!serviceStart(P, x, s + d[seq[q - 1]][x] + P.service, s, waits))
                violations.push_back(at("window", q));
            // For a customer reached at 150 after a departure at 50, with service 10 and a return
            // of 20, this is 150 + 10 + 20 - 50 = 130; a limit of 130 passes and 129 does not.
            if (s + P.service + d[x][0] - departure > P.duration)
                violations.push_back(at("duration", q));
        }
        start[q] = s;
        // Looks back over all earlier routes too, as start is shared by the whole sequence.
        // Truncation counts full spans of 1440 minutes, not calendar days: starts at 480 and 1920
        // are 1 day apart, 1400 and 1500 are 0.
        for (std::size_t z = 1; z < q; z++)
            if (seq[z] != 0 && P.original[seq[z]] == P.original[x] &&
                std::fabs(std::trunc(start[z] / DAY - s / DAY)) < P.distDays[x])
                violations.push_back(at("day spacing", q));
    }
    const double back = s + d[seq[end - 1]][0] + P.service;
    if (end < seq.size()) {
        // A depot entry in the sequence keeps the depot's window and the duration.
        double arrival = back;
        bool waits = false;
        if (!serviceStart(P, 0, back, arrival, waits))
            violations.push_back(at("depot window", end));
        // back already holds the last customer's service, so the service is added again only when
        // the vehicle waits. With departure 50 and back 160 the length is 110; if the depot opens
        // at 200 it is 200 + 10 - 50 = 160.
        const double last = waits ? arrival + d[0][0] + P.service : back + d[0][0];
        if (last - departure > P.duration)
            violations.push_back(at("depot duration", end));
    }
    return back - departure;
}

} // namespace

Evaluation evaluate(const Problem& P, const std::vector<int>& seq) {
    Evaluation e;
    std::vector<double> start(seq.size(), 0.0); // service start per position
    std::size_t first = 1;
    for (;;) {
        std::size_t end = first;
        while (end < seq.size() && seq[end] != 0)
            end++;
        e.routes++;
        // Reached for two depot entries in a row, for a depot entry at the end, and for a sequence
        // of the depot alone.
        if (end == first)
            e.violations.push_back(at("empty route", first));
        else
            e.cost += evaluateRoute(P, seq, first, end, start, e.violations);
        if (end >= seq.size())
            break;
        first = end + 1;
    }
    return e;
}

std::vector<int> exchanged(std::vector<int> seq, int i) {
    std::swap(seq[i - 1], seq[i]);
    // Stops at the first pair of adjacent depots. {0, 1, 0, 2} exchanged at 2 becomes {0, 0, 1, 2}
    // and then {0, 1, 2}.
    for (std::size_t p = 0; p + 1 < seq.size(); p++)
        if (seq[p] == 0 && seq[p + 1] == 0) {
            seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(p) + 1);
            return seq;
        }
    // A customer moved ahead of the last depot entry empties the last route: {0, 1, 0, 2}
    // exchanged at 3 is {0, 1, 2, 0}, which loses its final 0.
    if (seq.size() > 1 && seq.back() == 0)
        seq.pop_back();
    return seq;
}

std::string caseName(const std::string& what) {
    std::string name;
    bool wordStart = true;
    // Test names may hold only letters, digits and underscores, and must differ within a suite, so
    // two descriptions must not differ in punctuation or spacing alone.
    for (char ch : what) {
        const bool alnum = std::isalnum(static_cast<unsigned char>(ch)) != 0;
        if (alnum)
            name +=
                wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        wordStart = !alnum;
    }
    return name;
}

int drawsTaken(const Random& used, int seed) {
    // Draws from a copy, so used itself does not advance. The next number is then looked for in a
    // fresh stream: if it is the first one there, nothing had been drawn and the answer is 0. The
    // result is -1 when it is not among the first ten million.
    Random probe = used;
    const double following = probe.next();
    Random fresh(seed);
    for (int k = 0; k < 10000000; k++)
        if (fresh.next() == following)
            return k;
    return -1;
}

} // namespace solution_test
