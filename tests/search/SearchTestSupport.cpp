/*
 * Sets up problem instances for the search tests, gives them starting sequences and draws random
 * moves on a loaded solution. An Instance writes its text to a temporary folder and builds
 * Control, Problem and Solution from it; the nearest-neighbour starts run on that Solution, while
 * the random feasible one needs just the Problem. A random move is made twice from the same draws,
 * as the engine's plan and as plainly edited routes, so that a test can hold one against the
 * other. Randomness comes from the caller's generator or seed, so the order of calls decides what
 * a seed gives.
 */
#include "SearchTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LiteralRoutes.h"
#include "LocalSearch.h"
#include "Random.h"
#include "nearestNeighbor.h"

namespace search_test {

using search::Plan;
using search::SearchSolution;

TempFolder::TempFolder() {
    // mkdtemp replaces the six X's in place, so it needs a writable string, and the folder's real
    // name is known only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "search-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The overload with an error code does not throw on a file system error, which would end the
    // program if it left a destructor. A folder that cannot be removed stays behind silently.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// The initialiser of file uses folder, so folder must be declared before file in the class.
Instance::Instance(const std::string& text, double service)
    : file(folder.path() + "/instance.txt") {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened again for Problem.
    std::ofstream(file) << text;
    std::vector<std::string> args = {
        "search-test", "-i", file, "-o", folder.path() + "/output.txt", "-t", "1000000", "-s", "7"};
    // argv points into the strings of args, so args must not grow or go away before Control is
    // built. There is no closing null pointer; the count gives the length.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    control = std::make_unique<Control>(static_cast<int>(argv.size()), argv.data());
    std::ifstream in(file);
    problem = std::make_unique<Problem>(in, service, file);
    solution =
        std::make_unique<Solution>(nullptr, *control, problem.get(), problem->numberOfCustomers);
}

namespace {

// Copies the filled part of a Solution, from the depot at position 0: inserted nodes, that depot
// among them, plus the later depot entries.
std::vector<int> sequenceOf(const Solution& s) {
    return std::vector<int>(s.begin(), s.begin() + s.inserted + s.noDepots);
}

// Both ends can be drawn. lo must not exceed hi, so callers first make sure that the range has a
// value.
int uniform(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

} // namespace

// Lets a test table describe an instance in one expression. The first four arguments are all
// integers, so swapping two of them compiles without complaint.
property::InstanceShape shape(int customers, int vehicles, int windows, int days, double multiVisit,
                              double requiredVehicle, bool asymmetric, double service) {
    property::InstanceShape s;
    s.customers = customers;
    s.vehicles = vehicles;
    s.windows = windows;
    s.days = days;
    s.multiVisit = multiVisit;
    s.requiredVehicle = requiredVehicle;
    s.asymmetric = asymmetric;
    s.service = service;
    return s;
}

// Rewrites a generated instance so that customers with two or more visits get wide windows. Their
// windows are what changes; the header, the depot line and the other fields keep their values.
std::string spacedInstanceText(const property::InstanceShape& shape, std::mt19937& rng) {
    std::istringstream in(property::instanceText(shape, rng));
    std::ostringstream out;
    std::string line;
    std::getline(in, line);
    out << line << "\n";
    std::getline(in, line);
    out << line << "\n"; // the depot
    const int horizon = 1440 * shape.days;
    for (int c = 0; c < shape.customers && std::getline(in, line); c++) {
        std::istringstream record(line);
        int number, demand, vehicle, visits;
        record >> number >> demand >> vehicle >> visits;
        // Pairs start at zero, and one whose end is 0 counts as unused. New windows fill the first
        // used pairs, and the rest are written as they were read, so each record keeps its number
        // of columns.
        std::vector<std::pair<double, double>> pairs(shape.windows);
        int used = 0;
        for (auto& p : pairs)
            if (record >> p.first >> p.second && p.second != 0)
                used++;
        if (visits >= 2) {
            // Starts fall in the first half of the horizon, and each window lasts from a third to
            // two thirds of it. Over 4 days (5760 minutes) that is a start in 0 to 2880 and a
            // length of 1920 to 3840, more than a day even at the shortest. Sorting lists the
            // windows by opening time; they may overlap.
            std::vector<int> starts(used);
            for (int& s : starts)
                s = uniform(rng, 0, horizon / 2);
            std::sort(starts.begin(), starts.end());
            for (int w = 0; w < used; w++)
                pairs[w] = {starts[w], starts[w] + uniform(rng, horizon / 3, 2 * horizon / 3)};
        }
        out << number << " " << demand << " " << vehicle << " " << visits;
        for (const auto& p : pairs)
            out << " " << p.first << " " << p.second;
        out << "\n";
    }
    // Copies whatever follows the customer records. With nothing left this sets the fail bit of
    // out, which does not affect str(), but later writes to out would be lost.
    out << in.rdbuf();
    return out.str();
}

std::string withDepotClosingAt(const std::string& text, int minutes) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    std::getline(in, line);
    out << line << "\n";
    std::getline(in, line);
    std::istringstream depot(line);
    std::vector<std::string> fields;
    for (std::string f; depot >> f;)
        fields.push_back(f);
    // In the field order number, demand, vehicle, visits, window start, window end, index 5 is the
    // end of the depot's first window. The line must have at least six fields.
    fields[5] = std::to_string(minutes);
    for (std::size_t k = 0; k < fields.size(); k++)
        out << (k ? " " : "") << fields[k];
    out << "\n" << in.rdbuf();
    return out.str();
}

// Runs the construction in a child process and reads its sequence through a pipe, so a refusal
// that ends the process ends just the child. The child works on its own copy of memory, so the
// instance's Solution here stays as it was. An empty result means that there is no such start.
std::vector<int> nearestSequence(Instance& instance) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // Its refusal of an instance is expected here, and not shown.
        if (!std::freopen("/dev/null", "w", stderr))
            _exit(4);
        nearestNeighbor(*instance.solution);
        std::ostringstream out;
        for (int x : sequenceOf(*instance.solution))
            out << x << " ";
        const std::string text = out.str();
        std::size_t done = 0;
        // write may take fewer bytes than offered, so it is repeated from where it stopped.
        while (done < text.size()) {
            const ssize_t w = write(fds[1], text.data() + done, text.size() - done);
            if (w <= 0)
                _exit(3);
            done += static_cast<std::size_t>(w);
        }
        // _exit leaves without running exit handlers or flushing stdio buffers inherited from the
        // test process, which would otherwise be printed twice.
        _exit(0);
    }
    // Reading ends when no write end is open any more, so this process has to close its own copy
    // or the loop below would never finish.
    close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t r;
    // The pipe is drained before the wait: a child with more text than the pipe holds would block
    // in write and never exit.
    while ((r = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(r));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Text received from a child that failed or was killed may be partial, so it is dropped.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    std::istringstream in(text);
    std::vector<int> seq;
    for (int x; in >> x;)
        seq.push_back(x);
    return seq;
}

std::vector<int> randomizedSequence(Instance& instance, int seed) {
    Random rnd(seed);
    // Unlike nearestSequence this works on the instance's own Solution, which holds the result
    // afterwards.
    randomizedNearestNeighbor(&rnd, *instance.solution);
    return sequenceOf(*instance.solution);
}

// Builds a solution that keeps the rules by trying customers in random order. One that fits
// nowhere it was tried, not even alone, is left out, so the result may be incomplete.
std::vector<int> randomFeasibleSequence(const Problem& P, std::mt19937& rng) {
    std::vector<int> order;
    for (int k = 1; k < P.numberOfCustomers; k++)
        order.push_back(k);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<std::vector<int>> routes;
    for (int x : order) {
        bool placed = false;
        // Six random places are tried, not all of them, so a customer may open a new route
        // although an existing one could take it. This varies the route counts of the starts.
        for (int attempt = 0; attempt < 6 && !routes.empty() && !placed; attempt++) {
            auto trial = routes;
            auto& r = trial[uniform(rng, 0, static_cast<int>(trial.size()) - 1)];
            r.insert(r.begin() + uniform(rng, 0, static_cast<int>(r.size())), x);
            // The whole sequence is evaluated, not just the changed route, because day spacing
            // also binds visits in different routes.
            if (literal_routes::evaluate(P, literal_routes::flatten(trial)).feasible) {
                routes = std::move(trial);
                placed = true;
            }
        }
        if (!placed) {
            auto trial = routes;
            trial.push_back({x});
            if (literal_routes::evaluate(P, literal_routes::flatten(trial)).feasible)
                routes = std::move(trial);
        }
    }
    return literal_routes::flatten(routes);
}

std::vector<std::pair<std::string, std::vector<int>>> startsFor(Instance& instance,
                                                                std::mt19937& rng, int seed) {
    std::vector<std::pair<std::string, std::vector<int>>> starts;
    // Comes before the randomized start, which writes into the same Solution. When the
    // construction refuses the instance, this start is missing and the other two remain.
    const std::vector<int> nearest = nearestSequence(instance);
    if (!nearest.empty())
        starts.emplace_back("nearest", nearest);
    starts.emplace_back("randomized nearest", randomizedSequence(instance, seed));
    starts.emplace_back("random feasible", randomFeasibleSequence(instance.P(), rng));
    return starts;
}

namespace {

// A file that cannot be opened gives an empty text, with no error here.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string exampleText(const std::string& name) {
    return fileText(std::string(SEARCH_EXAMPLES_DIR) + "/" + name);
}
std::string fixtureText(const std::string& name) {
    return fileText(std::string(SEARCH_FIXTURES_DIR) + "/" + name);
}

const char* nameOf(MoveKind kind) {
    switch (kind) {
    case MoveKind::Relocate:
        return "relocate";
    case MoveKind::OrOpt:
        return "or-opt";
    case MoveKind::NewRoute:
        return "relocate to a new route";
    case MoveKind::Exchange:
        return "exchange";
    case MoveKind::TwoOptStar:
        return "2-opt*";
    case MoveKind::CrossExchange:
        return "cross-exchange";
    case MoveKind::SwapStar:
        return "SWAP*";
    case MoveKind::Remove:
        return "remove";
    }
    return "?";
}

// Copies the node lists in the engine's order, without depots, so a test can edit them freely and
// leave the solution alone.
std::vector<std::vector<int>> routesOf(const SearchSolution& s) {
    std::vector<std::vector<int>> routes;
    for (const auto& r : s.routes)
        routes.push_back(r.nodes);
    return routes;
}

std::string textOf(const std::vector<int>& seq) {
    std::ostringstream out;
    for (std::size_t p = 0; p < seq.size(); p++)
        out << (p ? " " : "") << seq[p];
    return out.str();
}

namespace {

// Routes after dropping the empty ones (the engine keeps route order).
std::vector<std::vector<int>> dropEmpty(std::vector<std::vector<int>> routes) {
    routes.erase(
        std::remove_if(routes.begin(), routes.end(), [](const auto& r) { return r.empty(); }),
        routes.end());
    return routes;
}

// Takes out the node at position out and puts node after position j, or in front for -1. Both
// positions count in the route as given, even when j == out. With {4, 5, 6}, out 1 and node 9: j =
// 1 gives {4, 9, 6}, j = 2 gives {4, 6, 9} and j = -1 gives {9, 4, 6}.
std::vector<int> replacedAt(const std::vector<int>& route, int out, int node, int j) {
    std::vector<int> result;
    if (j == -1)
        result.push_back(node);
    for (int p = 0; p < static_cast<int>(route.size()); p++) {
        if (p != out)
            result.push_back(route[p]);
        if (p == j)
            result.push_back(node);
    }
    return result;
}

} // namespace

// Draws one move of the given kind. False means that the draw cannot be made into one, for
// instance because a route is too short; move may then be partly filled and must not be used.
bool randomMove(const SearchSolution& s, MoveKind kind, std::mt19937& rng, Move& move) {
    const int routes = s.routeCount();
    if (routes == 0)
        return false;
    move = Move{kind, Plan{}, routesOf(s), ""};
    auto& R = move.routes;
    std::ostringstream text;
    text << nameOf(kind);
    const int a = uniform(rng, 0, routes - 1);
    // A and B refer to routes inside R, so they change with it: a case must copy what it needs
    // before editing R. The plan is built from An and Bn instead, which point into the solution's
    // own nodes.
    const std::vector<int>& A = R[a];
    const int* An = s.routes[a].nodes.data();
    const int sizeA = static_cast<int>(A.size());
    int b = uniform(rng, 0, routes - 1);
    const bool twoRoutes = kind == MoveKind::TwoOptStar || kind == MoveKind::CrossExchange ||
                           kind == MoveKind::SwapStar;
    if (twoRoutes) {
        if (routes < 2)
            return false;
        while (b == a)
            b = uniform(rng, 0, routes - 1);
    }
    const std::vector<int>& B = R[b];
    const int* Bn = s.routes[b].nodes.data();
    const int sizeB = static_cast<int>(B.size());
    switch (kind) {
    case MoveKind::Relocate:
    case MoveKind::OrOpt: {
        const int count = kind == MoveKind::Relocate ? 1 : uniform(rng, 2, 3);
        if (sizeA < count)
            return false;
        const int i = uniform(rng, 0, sizeA - count);
        const bool reversed = kind == MoveKind::OrOpt && uniform(rng, 0, 1) == 1;
        const int j = uniform(rng, -1, sizeB - 1);
        // In its own route the block goes outside itself; just before itself
        // only reversed (an in-place reversal).
        if (a == b && ((j >= i && j < i + count) || (j == i - 1 && !reversed)))
            return false;
        move.plan = search::moveBlock(s, a, i, count, b, j, reversed);
        std::vector<int> block(A.begin() + i, A.begin() + i + count);
        if (reversed)
            std::reverse(block.begin(), block.end());
        // Taking the block out shifts later positions of its own route. Moving {2, 3} of {1, 2, 3,
        // 4, 5} after position 3 (i = 1, count = 2) gives target 1: {1, 4, 5} remains, and
        // inserting at index 2 gives {1, 4, 2, 3, 5}.
        const int target = a == b && j >= i + count ? j - count : j;
        R[a].erase(R[a].begin() + i, R[a].begin() + i + count);
        R[b].insert(R[b].begin() + target + 1, block.begin(), block.end());
        text << " of " << count << (reversed ? " reversed" : "") << " from route " << a
             << " position " << i << " to route " << b << " after position " << j;
        break;
    }
    case MoveKind::NewRoute: {
        const int i = uniform(rng, 0, sizeA - 1);
        move.plan.add(a, i, i + 1);
        // Route -1 stands for a new route, which the plain side appends at the end.
        move.plan.add(-1, 0, 0).add(An + i, 1);
        // Copied before the erase, after which A[i] would be another node or past the end.
        const int node = A[i];
        R[a].erase(R[a].begin() + i);
        R.push_back({node});
        text << " from route " << a << " position " << i;
        break;
    }
    case MoveKind::Remove: {
        const int i = uniform(rng, 0, sizeA - 1);
        move.plan.add(a, i, i + 1);
        R[a].erase(R[a].begin() + i);
        text << " route " << a << " position " << i;
        break;
    }
    case MoveKind::Exchange: {
        int i = uniform(rng, 0, sizeA - 1);
        int j = uniform(rng, 0, sizeB - 1);
        if (a == b && i == j)
            return false;
        if (a != b) {
            move.plan.add(a, i, i + 1).add(Bn + j, 1);
            move.plan.add(b, j, j + 1).add(An + i, 1);
        } else {
            if (i > j)
                std::swap(i, j);
            // Within one route the exchange is a single replaced stretch: the later node, the
            // nodes between, the earlier node. In {1, 2, 3, 4} with i = 1 and j = 3, the stretch
            // {2, 3, 4} becomes {4, 3, 2}. For adjacent nodes the middle part has length 0.
            move.plan.add(a, i, j + 1).add(An + j, 1).add(An + i + 1, j - i - 1).add(An + i, 1);
        }
        std::swap(R[a][i], R[b][j]);
        text << " route " << a << " position " << i << " with route " << b << " position " << j;
        break;
    }
    case MoveKind::TwoOptStar: {
        // A cut may lie at the very end, leaving an empty tail. With i = 0 and j = sizeB all of
        // route a goes behind route b, and the emptied route is dropped below.
        const int i = uniform(rng, 0, sizeA);
        const int j = uniform(rng, 0, sizeB);
        move.plan.add(a, i, sizeA).add(Bn + j, sizeB - j);
        move.plan.add(b, j, sizeB).add(An + i, sizeA - i);
        // Both routes are put together before either is stored, because A and B would change with
        // R.
        std::vector<int> newA(A.begin(), A.begin() + i), newB(B.begin(), B.begin() + j);
        newA.insert(newA.end(), B.begin() + j, B.end());
        newB.insert(newB.end(), A.begin() + i, A.end());
        R[a] = newA;
        R[b] = newB;
        text << " route " << a << " from " << i << " with route " << b << " from " << j;
        break;
    }
    case MoveKind::CrossExchange: {
        // Segments have one to three nodes, fewer when the route is shorter, so the start
        // positions below have a valid range.
        const int na = uniform(rng, 1, std::min(3, sizeA));
        const int nb = uniform(rng, 1, std::min(3, sizeB));
        const int i = uniform(rng, 0, sizeA - na);
        const int j = uniform(rng, 0, sizeB - nb);
        move.plan.add(a, i, i + na).add(Bn + j, nb);
        move.plan.add(b, j, j + nb).add(An + i, na);
        std::vector<int> newA(A.begin(), A.begin() + i), newB(B.begin(), B.begin() + j);
        newA.insert(newA.end(), B.begin() + j, B.begin() + j + nb);
        newA.insert(newA.end(), A.begin() + i + na, A.end());
        newB.insert(newB.end(), A.begin() + i, A.begin() + i + na);
        newB.insert(newB.end(), B.begin() + j + nb, B.end());
        R[a] = newA;
        R[b] = newB;
        text << " route " << a << " [" << i << ", +" << na << ") with route " << b << " [" << j
             << ", +" << nb << ")";
        break;
    }
    case MoveKind::SwapStar: {
        const int i = uniform(rng, 0, sizeA - 1);
        const int j = uniform(rng, 0, sizeB - 1);
        const int intoA = uniform(rng, -1, sizeA - 1); // where v goes in route a
        const int intoB = uniform(rng, -1, sizeB - 1); // where u goes in route b
        const Plan pa = search::replaceAt(s, a, i, Bn + j, intoA);
        const Plan pb = search::replaceAt(s, b, j, An + i, intoB);
        // replaceAt plans a change to one route, so the two plans are joined by hand into one move
        // that changes both together.
        move.plan.count = 2;
        move.plan.routes[0] = pa.routes[0];
        move.plan.routes[1] = pb.routes[0];
        const std::vector<int> newA = replacedAt(A, i, B[j], intoA);
        const std::vector<int> newB = replacedAt(B, j, A[i], intoB);
        R[a] = newA;
        R[b] = newB;
        text << " route " << a << " position " << i << " (v after " << intoA << ") with route " << b
             << " position " << j << " (u after " << intoB << ")";
        break;
    }
    }
    // Empty routes go last, since a and b index the full list until here. The route numbers in the
    // text therefore refer to the solution before the move.
    R = dropEmpty(R);
    move.text = text.str();
    return true;
}

} // namespace search_test
