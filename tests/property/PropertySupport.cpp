/*
 * Draws random instances and node sequences and loads the sequences into solutions whose state can
 * be compared as text. makeProblem has instanceText turn a shape into text and feeds that to
 * Problem's constructor; a sequence from randomSequence goes through writeSequence into a
 * Solution, which stateOf prints. Randomness comes from the caller's generator, so a seed repeats
 * a run, but adding or reordering one draw changes what follows it.
 */
#include "PropertySupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "LiteralSolution.h"
#include "TestSupport.h"

namespace property {

namespace {

int uniform(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}
double real(std::mt19937& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Copies the bytes into an integer, so values that compare equal, such as 0.0 and -0.0, still give
// different text.
std::string bits(double value) {
    unsigned long long b;
    std::memcpy(&b, &value, sizeof b);
    std::ostringstream out;
    out << std::hex << b;
    return out.str();
}

} // namespace

InstanceShape randomShape(std::mt19937& rng) {
    InstanceShape s;
    s.customers = uniform(rng, 3, 24);
    s.vehicles = uniform(rng, 1, 3);
    s.windows = uniform(rng, 1, 3);
    s.days = uniform(rng, 1, 4);
    // Several visits need several windows; with one window the share is 0 and no number is drawn
    // for it.
    s.multiVisit = s.windows > 1 ? real(rng, 0, 0.7) : 0;
    s.requiredVehicle = real(rng, 0, 0.4);
    s.asymmetric = uniform(rng, 0, 1) == 1;
    const double services[] = {0, 5, 10, 90};
    s.service = services[uniform(rng, 0, 3)];
    // The depot's windows decide whether a route may close; customers' windows
    // reach past the horizon, so late returns are met often.
    s.depotOpens = uniform(rng, 0, 3) == 0 ? uniform(rng, 1, 120) : 0;
    s.depotReopens = s.windows > 1 && uniform(rng, 0, 2) == 0;
    return s;
}

std::string instanceText(const InstanceShape& shape, std::mt19937& rng) {
    const int R = shape.customers + 1;
    const int W = shape.windows;
    const int horizon = 1440 * shape.days;
    // Drawn first because the demands are bounded by the capacities, though these form the last
    // row of the text.
    std::vector<int> capacity(shape.vehicles);
    for (int& c : capacity)
        c = uniform(rng, 30, 120);
    std::ostringstream out;
    out << R << " " << shape.vehicles << " " << W << "\n";
    out << "0 0 0 0 " << shape.depotOpens << " " << horizon;
    for (int w = 1; w < W; w++) {
        // With two days the horizon is 2880 and this pair is 2910 to 3210.
        if (w == 1 && shape.depotReopens)
            out << " " << horizon + 30 << " " << horizon + 330;
        else
            out << " 0 0";
    }
    out << "\n";
    for (int c = 1; c < R; c++) {
        const int used = uniform(rng, 1, W);
        int visits = 1;
        if (used > 1 && real(rng, 0, 1) < shape.multiVisit)
            visits = uniform(rng, 2, used);
        int vehicle = 0;
        if (real(rng, 0, 1) < shape.requiredVehicle)
            vehicle = uniform(rng, 1, shape.vehicles);
        // A customer free to ride any vehicle must fit the smallest one. As capacities start at
        // 30, the cap of 25 below decides unless that range is lowered.
        const int limit =
            vehicle ? capacity[vehicle - 1] : *std::min_element(capacity.begin(), capacity.end());
        const int demand = uniform(rng, 0, std::min(25, limit));
        std::vector<std::pair<int, int>> pairs;
        for (int w = 0; w < used; w++) {
            // An end is at least 10, so a real pair cannot look like the 0 0 filler. With one day,
            // a start of 1380 may end at 1780, past the horizon of 1440.
            const int start = uniform(rng, 0, horizon - 60);
            pairs.emplace_back(start, start + uniform(rng, 10, 400));
        }
        std::sort(pairs.begin(), pairs.end());
        out << c << " " << demand << " " << vehicle << " " << visits;
        for (int w = 0; w < W; w++) {
            if (w < used)
                out << " " << pairs[w].first << " " << pairs[w].second;
            else
                out << " 0 0";
        }
        out << "\n";
    }
    std::vector<std::pair<double, double>> points(R);
    for (auto& p : points) {
        // A coarse grid gives equal distances and equal points.
        p.first = uniform(rng, 0, 12) * 5;
        p.second = uniform(rng, 0, 12) * 5;
    }
    out << std::setprecision(10);
    for (int a = 0; a < R; a++) {
        for (int b = 0; b < R; b++) {
            double d =
                std::hypot(points[a].first - points[b].first, points[a].second - points[b].second);
            // Drawn for each direction separately, so a to b may gain 3 while b to a gains
            // nothing.
            if (shape.asymmetric && a != b)
                d += uniform(rng, 0, 6) * 0.5;
            // The diagonal is not always zero, so two depot entries in a row can cost travel time.
            if (a == b)
                d = uniform(rng, 0, 3) == 0 ? 2.5 : 0;
            out << (b ? " " : "") << std::round(d * 100) / 100;
        }
        out << "\n";
    }
    for (int v = 0; v < shape.vehicles; v++)
        out << (v ? " " : "") << capacity[v];
    out << "\n";
    return out.str();
}

std::unique_ptr<Problem> makeProblem(const InstanceShape& shape, std::mt19937& rng) {
    std::istringstream in(instanceText(shape, rng));
    return std::make_unique<Problem>(in, shape.service, "random instance");
}

std::unique_ptr<Control> makeControl() {
    // Files of this test run only (removed with its temporary folder).
    static const std::string input = [] {
        const std::string path = testing_support::tempPath("property-instance");
        testing_support::writeFile(path, "");
        return path;
    }();
    static const std::string output = testing_support::tempPath("property-output");
    std::vector<std::string> args = {"property", "-i",      input, "-o", output,
                                     "-t",       "1000000", "-s",  "7"};
    // The pointers lead into the strings of args, which must stay unchanged until Control is
    // built.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    return std::make_unique<Control>(static_cast<int>(argv.size()), argv.data());
}

void writeSequence(Solution& sol, const std::vector<int>& seq) {
    const Problem& P = *sol.getProblem();
    sol.costSoFar = 0;
    sol.noDepots = 0;
    sol[0] = 0;
    sol.vehicleUsed[0] = 0;
    sol.twUsed[0] = 0;
    int placed = 0;
    // Goes left to right, since the scan for position p reads what the earlier positions hold.
    // Positions past the end of seq are not cleared here, so solutions compared through stateOf
    // need the same history of writes.
    for (std::size_t p = 1; p < seq.size(); p++) {
        const int x = seq[p];
        sol[p] = x;
        if (x == 0) {
            sol.noDepots++;
            sol.ComputeCostSoFar(static_cast<int>(p), 0.0, 0);
            continue;
        }
        int tw = literal::checkFeasibility(sol, x, static_cast<int>(p));
        if (tw < 0)
            tw = 0;
        sol.ComputeCostSoFar(static_cast<int>(p), P.startTW[x][tw], tw);
        placed++;
    }
    // The depot at position 0 counts as inserted, which makes inserted + noDepots the length of
    // seq. With 5 nodes, 4 placed customers give 5 and the solution is complete.
    sol.inserted = placed + 1;
    if (sol.inserted == P.numberOfCustomers)
        sol.costSoFar += P.distanceMatrix[seq.back()][0] + P.service;
}

std::vector<int> randomSequence(const Problem& P, std::mt19937& rng, bool complete) {
    const int n = P.numberOfCustomers;
    std::vector<int> nodes;
    for (int c = 1; c < n; c++)
        nodes.push_back(c);
    std::shuffle(nodes.begin(), nodes.end(), rng);
    // Of the n - 1 customers at most n - 2 stay, so with n = 4 one or two of the three are kept.
    if (!complete)
        nodes.resize(uniform(rng, 1, std::max(1, n - 2)));
    std::vector<int> seq{0};
    const double depotRate = real(rng, 0.05, 0.6);
    for (int x : nodes) {
        while (real(rng, 0, 1) < depotRate && static_cast<int>(seq.size()) < 2 * n - 1 &&
               seq.size() - nodes.size() < static_cast<std::size_t>(n))
            seq.push_back(0);
        seq.push_back(x);
    }
    if (uniform(rng, 0, 3) == 0)
        seq.push_back(0); // a trailing depot entry
    // The depot entries a solution has room for: n of them.
    int depots = 0;
    std::vector<int> bounded{0};
    for (std::size_t p = 1; p < seq.size(); p++) {
        // The depot at position 0 is one of the n, so n - 1 more may follow. With n = 4 a fourth
        // further zero is dropped; customers are kept.
        if (seq[p] == 0 && ++depots > n - 1)
            continue;
        bounded.push_back(seq[p]);
    }
    return bounded;
}

std::string stateOf(const Solution& sol) {
    std::ostringstream out;
    out << "inserted " << sol.inserted << " noDepots " << sol.noDepots << " cost "
        << bits(sol.costSoFar) << "\n";
    for (int p = 0; p < sol.totNodes; p++)
        out << p << ": " << sol[p] << " v" << sol.vehicleUsed[p] << " q" << sol.tot_quantity[p]
            << " tw" << sol.twUsed[p] << " s" << bits(sol.startService[p]) << "\n";
    return out.str();
}

} // namespace property
