// What the local search returns: feasible by the plain rules and by the
// independent checker, never worse than its start, written back into a
// Solution with the same sequence and cost, and on tiny instances a local
// optimum of relocate and exchange by the plain rules, no better than the
// exhaustive optimum.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Exhaustive.h"
#include "LiteralRoutes.h"
#include "LocalSearch.h"
#include "PropertySupport.h"
#include "Random.h"
#include "SearchTestSupport.h"
#include "SolutionChecker.h"

namespace {

using literal_routes::Evaluation;
using search::LocalSearch;
using search::SearchSolution;
using search_test::Instance;

// Slack for comparing the engine's cost with the plain running sum, which may differ by
// floating-point rounding, and the least gain that better() counts.
constexpr double TOLERANCE = 1e-6;

// Fewer routes, or as many and a lower cost by more than the tolerance.
bool better(const Evaluation& a, const Evaluation& b) {
    // The route count comes first, whatever the cost: 3 routes at 500 beat 4 routes at 100. With
    // equal counts, costs within the tolerance make neither side better, so rounding cannot pass
    // for a gain. Feasibility is not looked at here; the callers check it themselves.
    return a.routes < b.routes || (a.routes == b.routes && a.cost < b.cost - TOLERANCE);
}

// Reduces a sequence to its sorted customers, so that two solutions can be compared whatever their
// routes and order: {0, 3, 1, 0, 2} becomes {1, 2, 3}. A repeated customer stays repeated and so
// shows up in the comparison.
std::vector<int> customersOf(std::vector<int> seq) {
    seq.erase(std::remove(seq.begin(), seq.end(), 0), seq.end());
    std::sort(seq.begin(), seq.end());
    return seq;
}

// Runs the search from seq; checks the result against its start and the rules.
SearchSolution searched(Instance& instance, const std::vector<int>& seq, Random& rnd,
                        const std::string& where) {
    const Problem& P = instance.P();
    // The search solution is loaded from the instance's Solution, so the start has to be written
    // there first, replacing what it held.
    property::writeSequence(*instance.solution, seq);
    SearchSolution s(P);
    s.load(*instance.solution);
    // The baseline is the sequence after loading, not seq: loading may split a route or leave a
    // customer out, and the search can be judged only against what it really began with.
    const std::vector<int> loaded = s.sequence();
    const Evaluation start = literal_routes::evaluate(P, loaded);
    EXPECT_TRUE(start.feasible) << where << " as loaded: " << start.broken;
    const search::Neighbours neighbours(P, 20);
    LocalSearch ls(P, neighbours, &rnd);
    ls.run(s);
    const std::vector<int> result = s.sequence();
    const Evaluation e = literal_routes::evaluate(P, result);
    EXPECT_TRUE(e.feasible) << where << ": " << e.broken << "\n  " << search_test::textOf(result);
    EXPECT_EQ(e.routes, s.routeCount()) << where;
    EXPECT_NEAR(e.cost, s.cost(), TOLERANCE) << where;
    // The search may move customers but neither add nor lose one. Those that loading left out must
    // still be out, hence the comparison with loaded.
    EXPECT_EQ(customersOf(result), customersOf(loaded)) << where;
    // Equality is accepted, since a start may already be a local optimum. A higher cost is
    // accepted too when routes were saved: from 4 routes at 100 to 3 routes at 130 passes.
    EXPECT_FALSE(better(start, e))
        << where << ": ended worse than its start\n  start " << start.routes << " routes "
        << start.cost << ", end " << e.routes << " routes " << e.cost;
    return s;
}

// One row of the instance table: the name goes into failure messages, and spaced chooses between
// the two instance generators.
struct Shape {
    const char* name;
    property::InstanceShape shape;
    bool spaced; // wide windows for the customers with several visits
};

// The numbers follow the parameters of search_test::shape: the first row asks for 14 customers, 3
// vehicles, 3 windows, 4 days, multiVisit 0.6, requiredVehicle 0.3, symmetric travel and service
// 10.
const Shape SHAPES[] = {
    {"symmetric, spaced visits", search_test::shape(14, 3, 3, 4, 0.6, 0.3, false, 10), true},
    {"symmetric, one window", search_test::shape(20, 2, 1, 1, 0, 0.2, false, 10), false},
    {"symmetric, long service", search_test::shape(12, 3, 2, 3, 0.5, 0.2, false, 90), false},
    {"asymmetric, spaced visits", search_test::shape(14, 3, 3, 4, 0.6, 0.3, true, 10), true},
    {"asymmetric, no service", search_test::shape(16, 2, 3, 2, 0.5, 0.3, true, 0), false},
};

// The result of the search from every start on the instance: feasible, passed
// by the checker, exported unchanged.
void checkRuns(Instance& instance, std::mt19937& rng, Random& rnd, int seed,
               const std::string& name) {
    const Problem& P = instance.P();
    // The starts are all built before the first search and held as copies, so searched() can
    // overwrite the instance's Solution on each pass without disturbing those still to come.
    for (const auto& [startName, seq] : search_test::startsFor(instance, rng, seed)) {
        const std::string where = name + ", " + startName;
        SearchSolution s = searched(instance, seq, rnd, where);
        const std::vector<int> result = s.sequence();
        const CheckResult checked = SolutionChecker(P).check(result);
        for (const Violation& v : checked.violations) {
            // Loading may leave customers out, so a "missing" violation is accepted while the
            // solution is incomplete. Every other violation fails the test, complete or not.
            if (s.complete() || v.rule != "missing")
                ADD_FAILURE() << where << ": checker: " << v.rule << " route " << v.route
                              << " position " << v.position << ": " << v.detail;
        }
        EXPECT_EQ(checked.routes, s.routeCount()) << where;
        EXPECT_NEAR(checked.cost, s.cost(), TOLERANCE) << where;
        // The export checks below expect every customer in the Solution, so an incomplete result
        // ends here.
        if (!s.complete())
            continue;
        Solution& sol = *instance.solution;
        s.exportTo(sol);
        // The exported length is inserted + noDepots: inserted includes the depot at position 0,
        // and noDepots counts the later depot entries. For {0, 1, 3, 0, 2} these are 4 and 1,
        // which gives 5 positions and noDepots + 1 = 2 routes.
        EXPECT_EQ(std::vector<int>(sol.begin(), sol.begin() + sol.inserted + sol.noDepots), result)
            << where;
        EXPECT_EQ(sol.inserted, P.numberOfCustomers) << where;
        EXPECT_EQ(sol.noDepots + 1, s.routeCount()) << where;
        EXPECT_NEAR(sol.costSoFar, s.cost(), TOLERANCE) << where;
        // The solution model's own test takes every customer where it stands
        // (it reads the positions before only), in the window the export recorded.
        for (int i = 1; i < sol.inserted + sol.noDepots; i++) {
            if (sol[i] != 0) {
                EXPECT_EQ(sol.checkFeasibility(sol[i], i), sol.twUsed[i])
                    << where << ": position " << i;
            }
        }
    }
}

// Seeds are fixed per instance, so a failure can be repeated. One rng makes the instance and then
// its random start, and one rnd serves all the starts in turn, so adding or reordering draws
// changes every later case.
TEST(LocalSearchRun, ResultsKeepTheRulesAndExportAsTheyAre) {
    for (const Shape& c : SHAPES) {
        for (int k = 0; k < 5; k++) {
            std::mt19937 rng(300 + k);
            Instance instance(c.spaced ? search_test::spacedInstanceText(c.shape, rng)
                                       : property::instanceText(c.shape, rng),
                              c.shape.service);
            Random rnd(21 + k);
            checkRuns(instance, rng, rnd, 9 + k,
                      std::string(c.name) + ", instance " + std::to_string(k));
        }
    }
}

// A sequence that breaks the rules is loaded as routes that keep them: split
// where a customer breaks its route, a customer that cannot even open one left out.
TEST(SearchSolutionLoad, KeepsTheRulesOfAnySequence) {
    for (int k = 0; k < 40; k++) {
        std::mt19937 rng(900 + k);
        const property::InstanceShape shape = property::randomShape(rng);
        Instance instance(k % 2 ? search_test::spacedInstanceText(shape, rng)
                                : property::instanceText(shape, rng),
                          shape.service);
        const std::vector<int> seq = property::randomSequence(instance.P(), rng, k % 3 != 0);
        property::writeSequence(*instance.solution, seq);
        SearchSolution s(instance.P());
        s.load(*instance.solution);
        const Evaluation e = literal_routes::evaluate(instance.P(), s.sequence());
        EXPECT_TRUE(e.feasible) << "instance " << k << ": " << e.broken
                                << "\n  given:  " << search_test::textOf(seq)
                                << "\n  loaded: " << search_test::textOf(s.sequence());
        // Routes and unplaced together must account for every customer. Node 0 is the depot, so an
        // instance with numberOfCustomers 10 has to give 9.
        std::vector<int> all = s.sequence();
        all.insert(all.end(), s.unplaced.begin(), s.unplaced.end());
        EXPECT_EQ(customersOf(all).size(),
                  static_cast<std::size_t>(instance.P().numberOfCustomers - 1))
            << "instance " << k;
    }
}

// The number beside each file is the service time handed to Problem with it.
TEST(LocalSearchRun, ExampleResultsKeepTheRulesAndExportAsTheyAre) {
    const std::pair<const char*, double> examples[] = {
        {"R101.txt", 10}, {"RC101.txt", 10}, {"C101.txt", 90}, {"multi-visit.txt", 10}};
    for (const auto& [file, service] : examples) {
        std::mt19937 rng(6);
        Instance instance(search_test::exampleText(file), service);
        Random rnd(3);
        checkRuns(instance, rng, rnd, 5, file);
    }
}

// Every relocation of one customer to any place of any route, and every
// exchange of two customers, by the plain rules: the best that improves on seq.
bool improvingMove(const Problem& P, const std::vector<int>& seq, std::string& found) {
    // Stops at the first trial that beats seq, in scan order, and describes it in found; when
    // there is none, found is left alone.
    const Evaluation base = literal_routes::evaluate(P, seq);
    const auto routes = literal_routes::routesOf(seq);
    const int R = static_cast<int>(routes.size());
    for (int a = 0; a < R; a++) {
        for (int i = 0; i < static_cast<int>(routes[a].size()); i++) {
            for (int b = 0; b < R; b++) {
                // Place p counts in the route after the removal. When a == b and p == i, u returns
                // to where it was, which better() refuses as no gain. If u was alone in its route,
                // flatten drops the emptied route and the count falls. A new route for u is not
                // tried: it would add a route, unless u already had one to itself.
                auto without = routes;
                const int u = without[a][i];
                without[a].erase(without[a].begin() + i);
                for (int p = 0; p <= static_cast<int>(without[b].size()); p++) {
                    auto trial = without;
                    trial[b].insert(trial[b].begin() + p, u);
                    const std::vector<int> t = literal_routes::flatten(trial);
                    const Evaluation e = literal_routes::evaluate(P, t);
                    if (e.feasible && better(e, base)) {
                        found = "relocate gives " + search_test::textOf(t);
                        return true;
                    }
                }
                // Exchanges start from the untouched routes, because i and j are positions before
                // any removal.
                for (int j = 0; j < static_cast<int>(routes[b].size()); j++) {
                    if (a == b && j == i)
                        continue;
                    auto trial = routes;
                    std::swap(trial[a][i], trial[b][j]);
                    const std::vector<int> t = literal_routes::flatten(trial);
                    const Evaluation e = literal_routes::evaluate(P, t);
                    if (e.feasible && better(e, base)) {
                        found = "exchange gives " + search_test::textOf(t);
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// The remainders of k mix the settings: k = 5 gives 4 customers, symmetric travel, service 10 and
// spaced windows. Size and generator both depend on k % 4, so 3 or 4 customers come spaced, 5 or 6
// plain.
TEST(LocalSearchRun, TinyInstancesEndInALocalOptimumNoBetterThanTheExhaustive) {
    int reachedOptimum = 0, runs = 0;
    for (int k = 0; k < 24; k++) {
        std::mt19937 rng(500 + k);
        property::InstanceShape tiny =
            search_test::shape(3 + k % 4, 2, 3, 3, 0.5, 0.3, k % 2 == 0, k % 3 == 0 ? 90 : 10);
        Instance instance(k % 4 < 2 ? search_test::spacedInstanceText(tiny, rng)
                                    : property::instanceText(tiny, rng),
                          tiny.service);
        const Problem& P = instance.P();
        if (P.numberOfCustomers > 9)
            continue; // a visit count made it too large to enumerate
        const exhaustive::Optimum best = exhaustive::solve(P);
        Random rnd(40 + k);
        for (const auto& [startName, seq] : search_test::startsFor(instance, rng, 7 + k)) {
            const std::string where = "tiny instance " + std::to_string(k) + ", " + startName;
            SearchSolution s = searched(instance, seq, rnd, where);
            const std::vector<int> result = s.sequence();
            std::string move;
            EXPECT_FALSE(improvingMove(P, result, move))
                << where << ": not a local optimum: " << search_test::textOf(result) << "; "
                << move;
            if (!s.complete())
                continue;
            // A complete result that keeps the rules proves that a solution exists, so the
            // enumeration must have found one too.
            ASSERT_TRUE(best.found) << where;
            const Evaluation e = literal_routes::evaluate(P, result);
            Evaluation optimum;
            optimum.routes = best.routes;
            optimum.cost = best.cost;
            EXPECT_FALSE(better(e, optimum)) << where << ": better than the exhaustive optimum";
            runs++;
            // Counts a tie within the tolerance as reaching the optimum. The tally is recorded but
            // not asserted, since a local optimum may rightly be worse.
            if (!better(optimum, e))
                reachedOptimum++;
        }
    }
    RecordProperty("reached_optimum",
                   std::to_string(reachedOptimum) + " of " + std::to_string(runs));
}

} // namespace
