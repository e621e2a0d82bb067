// The search engine against the plain rules: on random instances (several
// windows, customers visited several times with day spacing, required
// vehicles, capacities, asymmetric travel times) and random solutions, every
// move of every operator is predicted feasible exactly when the new sequence
// keeps the rules, with the change of route time and of the route count that a
// full re-evaluation gives; applied moves leave the routes and states the
// re-evaluation gives; and each operator that reports an improvement made one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "LiteralRoutes.h"
#include "LocalSearch.h"
#include "PropertySupport.h"
#include "Random.h"
#include "SearchTestSupport.h"

namespace {

using literal_routes::Evaluation;
using search::LocalSearch;
using search::SearchSolution;
using search_test::Instance;
using search_test::MoveKind;

// Route times are sums over a route on the engine's side and one running sum
// over the whole sequence on the plain side: equal up to rounding.
constexpr double TOLERANCE = 1e-6;

struct Shape {
    const char* name;
    property::InstanceShape shape;
    int instances;
    bool spaced;    // wide windows for the customers with several visits
    int depotClose; // minutes at which the depot closes, 0: at the end of the horizon
};

const Shape SHAPES[] = {
    {"spaced visits, asymmetric", search_test::shape(10, 3, 3, 4, 0.7, 0.3, true, 10), 8, true, 0},
    {"spaced visits, symmetric", search_test::shape(10, 3, 3, 4, 0.7, 0.3, false, 10), 4, true, 0},
    {"two windows, tight fleet, asymmetric", search_test::shape(14, 2, 2, 3, 0.5, 0.4, true, 5), 6,
     false, 0},
    {"long service, spaced, asymmetric", search_test::shape(9, 3, 3, 4, 0.6, 0.2, true, 90), 6,
     true, 0},
    {"no service, asymmetric", search_test::shape(12, 2, 3, 2, 0.5, 0.3, true, 0), 6, false, 0},
    {"one window, symmetric", search_test::shape(16, 2, 1, 1, 0, 0.2, false, 10), 4, false, 0},
    {"depot closing early, asymmetric", search_test::shape(12, 3, 2, 3, 0.4, 0.2, true, 10), 6,
     false, 2600},
    {"one day, depot closing early, asymmetric", search_test::shape(14, 3, 2, 1, 0, 0.2, true, 10),
     6, false, 900},
    {"depot closing early, spaced, symmetric", search_test::shape(12, 3, 3, 4, 0.5, 0.2, false, 10),
     6, true, 3800},
    {"many customers, spaced, asymmetric", search_test::shape(24, 3, 3, 4, 0.5, 0.2, true, 10), 4,
     true, 0},
};

// What the property runs saw, so that a run that never reached a rule fails.
struct Coverage {
    std::map<MoveKind, int> feasible, infeasible;
    std::map<std::string, int> broken; // rule -> moves refused by it
    int applied = 0, insertions = 0, improvements = 0;
};

std::string ruleOf(const std::string& broken) {
    return broken.substr(0, broken.find(" at "));
}

// The engine's routes and per-node starts against the plain evaluation of its sequence.
void expectStatesMatch(const SearchSolution& s, const Evaluation& e, const std::string& where) {
    const std::vector<int> seq = s.sequence();
    ASSERT_TRUE(e.feasible) << where << ": " << e.broken << "\n" << search_test::textOf(seq);
    EXPECT_EQ(s.routeCount(), e.routes) << where;
    EXPECT_NEAR(s.cost(), e.cost, TOLERANCE) << where;
    for (std::size_t p = 1; p < seq.size(); p++) {
        if (seq[p] != 0) {
            EXPECT_EQ(s.startOf(seq[p]), e.start[p]) << where << ": start of node " << seq[p];
        }
    }
}

class SearchProperty : public ::testing::TestWithParam<Shape> {};

std::string instanceText(const Shape& c, std::mt19937& rng) {
    const std::string text = c.spaced ? search_test::spacedInstanceText(c.shape, rng)
                                      : property::instanceText(c.shape, rng);
    return c.depotClose > 0 ? search_test::withDepotClosingAt(text, c.depotClose) : text;
}

// The best insertion of node against every place tried by the plain rules.
void checkBestInsertion(LocalSearch& ls, int node, const std::string& where, Coverage& seen) {
    SearchSolution& s = ls.solution();
    const auto routes = search_test::routesOf(s);
    const Evaluation base = literal_routes::evaluate(ls.P, s.sequence());
    bool any = false;
    double best = 0;
    for (std::size_t r = 0; r < routes.size(); r++) {
        for (std::size_t p = 0; p <= routes[r].size(); p++) {
            auto trial = routes;
            trial[r].insert(trial[r].begin() + p, node);
            const Evaluation e = literal_routes::evaluate(ls.P, literal_routes::flatten(trial));
            if (e.feasible && (!any || e.cost - base.cost < best)) {
                any = true;
                best = e.cost - base.cost;
            }
        }
    }
    auto alone = routes;
    alone.push_back({node});
    const bool aloneFits = literal_routes::evaluate(ls.P, literal_routes::flatten(alone)).feasible;
    int route = -1, position = -1;
    double added = 0;
    const bool found = ls.bestInsertion(node, route, position, added, true);
    ASSERT_EQ(found, any || aloneFits) << where << ": insertion of " << node;
    if (!found)
        return;
    auto chosen = routes;
    if (route == s.routeCount()) {
        EXPECT_FALSE(any) << where << ": a new route for " << node << " although a route takes it";
        chosen.push_back({node});
    } else {
        chosen[route].insert(chosen[route].begin() + position, node);
    }
    const Evaluation e = literal_routes::evaluate(ls.P, literal_routes::flatten(chosen));
    ASSERT_TRUE(e.feasible) << where << ": insertion of " << node << ": " << e.broken;
    EXPECT_NEAR(added, e.cost - base.cost, TOLERANCE) << where;
    if (any) {
        EXPECT_LE(added, best + TOLERANCE) << where << ": insertion of " << node << " not the best";
    }
    s.insert(node, route, position);
    s.unplaced.erase(
        std::find(s.unplaced.begin(), s.unplaced.end(), node)); // as the callers of insert do
    expectStatesMatch(s, literal_routes::evaluate(ls.P, s.sequence()),
                      where + " after the insertion");
    seen.insertions++;
}

// Random moves of every kind on s: predicted against the plain evaluation, some applied.
void checkRandomMoves(LocalSearch& ls, std::mt19937& rng, int moves, const std::string& where,
                      Coverage& seen) {
    SearchSolution& s = ls.solution();
    for (int m = 0; m < moves; m++) {
        const MoveKind kind = search_test::ALL_KINDS[m % std::size(search_test::ALL_KINDS)];
        search_test::Move move;
        if (!search_test::randomMove(s, kind, rng, move))
            continue;
        const std::vector<int> before = s.sequence();
        const Evaluation old = literal_routes::evaluate(ls.P, before);
        ASSERT_TRUE(old.feasible) << where << ": " << old.broken;
        const std::vector<int> after = literal_routes::flatten(move.routes);
        const Evaluation e = literal_routes::evaluate(ls.P, after);
        double delta = 0;
        int routeChange = 0;
        const bool predicted = ls.evaluate(move.plan, delta, routeChange);
        const std::string what = where + ", " + move.text +
                                 "\n  before: " + search_test::textOf(before) +
                                 "\n  after:  " + search_test::textOf(after) +
                                 (e.feasible ? "" : "\n  plain rules: " + e.broken);
        ASSERT_EQ(predicted, e.feasible) << what;
        (predicted ? seen.feasible : seen.infeasible)[kind]++;
        if (!predicted) {
            seen.broken[ruleOf(e.broken)]++;
            continue;
        }
        EXPECT_NEAR(delta, e.cost - old.cost, TOLERANCE) << what;
        EXPECT_EQ(routeChange, e.routes - old.routes) << what;
        if (std::uniform_int_distribution<int>(0, 2)(rng) != 0)
            continue;
        seen.applied++;
        if (kind == MoveKind::Remove) {
            // The removed node is the one the new routes lack.
            std::vector<bool> kept(ls.P.numberOfCustomers, false);
            for (int x : after)
                kept[x] = true;
            int removed = -1;
            for (int x : before)
                if (!kept[x])
                    removed = x;
            ASSERT_TRUE(ls.removeNode(removed)) << what;
            ASSERT_EQ(s.sequence(), after) << what;
            expectStatesMatch(s, e, what);
            checkBestInsertion(ls, removed, what, seen);
            continue;
        }
        ls.apply(move.plan);
        ASSERT_EQ(s.sequence(), after) << what;
        expectStatesMatch(s, e, what);
    }
}

// Each operator on random neighbour pairs: an improvement it reports is one by
// the plain rules, and without one it leaves the solution as it was.
void checkOperators(LocalSearch& ls, std::mt19937& rng, int pairs, const std::string& where,
                    Coverage& seen) {
    using Operator = bool (*)(LocalSearch&, int, int);
    const std::pair<const char*, Operator> operators[] = {{"relocate", search::relocate},
                                                          {"exchange", search::exchange},
                                                          {"or-opt", search::orOpt},
                                                          {"2-opt*", search::twoOptStar},
                                                          {"cross-exchange", search::crossExchange},
                                                          {"SWAP*", search::swapStar}};
    SearchSolution& s = ls.solution();
    const int n = ls.P.numberOfCustomers;
    for (int k = 0; k < pairs; k++) {
        const int u = std::uniform_int_distribution<int>(1, n - 1)(rng);
        const auto& near = ls.neighbours.of(u);
        if (near.empty() || !s.placed(u))
            continue;
        const int v =
            near[std::uniform_int_distribution<int>(0, static_cast<int>(near.size()) - 1)(rng)];
        if (!s.placed(v))
            continue;
        for (const auto& [name, op] : operators) {
            const std::vector<int> before = s.sequence();
            const Evaluation old = literal_routes::evaluate(ls.P, before);
            const std::string what = where + ", " + name + "(" + std::to_string(u) + ", " +
                                     std::to_string(v) +
                                     ")\n  before: " + search_test::textOf(before);
            if (!op(ls, u, v)) {
                ASSERT_EQ(s.sequence(), before) << what;
                continue;
            }
            seen.improvements++;
            const std::vector<int> after = s.sequence();
            const Evaluation e = literal_routes::evaluate(ls.P, after);
            const std::string full = what + "\n  after:  " + search_test::textOf(after);
            expectStatesMatch(s, e, full);
            std::vector<int> a = before, b = after;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            a.erase(std::remove(a.begin(), a.end(), 0), a.end());
            b.erase(std::remove(b.begin(), b.end(), 0), b.end());
            EXPECT_EQ(a, b) << full << ": the customers changed";
            EXPECT_TRUE(e.routes < old.routes || (e.routes == old.routes && e.cost < old.cost))
                << full << ": no improvement (" << old.routes << " routes " << old.cost << " -> "
                << e.routes << " routes " << e.cost << ")";
        }
    }
}

// Random moves and the operators from every start on the instance.
void checkInstance(Instance& instance, std::mt19937& rng, Random& rnd, const std::string& name,
                   int seed, int moves, int pairs, Coverage& seen) {
    const Problem& P = instance.P();
    const search::Neighbours neighbours(P, 20);
    for (const auto& [startName, seq] : search_test::startsFor(instance, rng, seed)) {
        const std::string where = name + ", " + startName;
        property::writeSequence(*instance.solution, seq);
        SearchSolution s(P);
        s.load(*instance.solution);
        expectStatesMatch(s, literal_routes::evaluate(P, s.sequence()), where + " as loaded");
        LocalSearch ls(P, neighbours, &rnd);
        ls.attach(s);
        checkRandomMoves(ls, rng, moves, where, seen);
        checkOperators(ls, rng, pairs, where, seen);
    }
}

TEST_P(SearchProperty, MovesPredictThePlainRules) {
    const Shape& c = GetParam();
    Coverage seen;
    for (int k = 0; k < c.instances; k++) {
        std::mt19937 rng(1000 + 17 * k);
        Instance instance(instanceText(c, rng), c.shape.service);
        Random rnd(5 + k);
        checkInstance(instance, rng, rnd, std::string(c.name) + ", instance " + std::to_string(k),
                      3 + k, 400, 60, seen);
    }
    // The runs reached both outcomes of every kind of move.
    for (MoveKind kind : search_test::ALL_KINDS) {
        EXPECT_GT(seen.feasible[kind], 0) << search_test::nameOf(kind);
        EXPECT_GT(seen.infeasible[kind], 0) << search_test::nameOf(kind);
    }
    EXPECT_GT(seen.applied, 0);
    EXPECT_GT(seen.improvements, 0);
    std::string rules;
    for (const auto& [rule, count] : seen.broken)
        rules += " " + rule + ":" + std::to_string(count);
    RecordProperty("refused_by", rules);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SearchProperty, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; p++)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The example instances: longer routes, where a move's effect on the timing
// runs further or is absorbed by waiting.
TEST(SearchPropertyExamples, MovesPredictThePlainRules) {
    const std::pair<const char*, double> examples[] = {
        {"R101.txt", 10}, {"RC101.txt", 10}, {"C101.txt", 90}, {"multi-visit.txt", 10}};
    Coverage seen;
    for (const auto& [file, service] : examples) {
        std::mt19937 rng(4);
        Instance instance(search_test::exampleText(file), service);
        Random rnd(8);
        checkInstance(instance, rng, rnd, file, 2, 1500, 150, seen);
    }
    EXPECT_GT(seen.applied, 0);
    EXPECT_GT(seen.improvements, 0);
}

// Across all shapes the moves met every rule that can refuse them.
TEST(SearchPropertyRules, EveryRuleRefusesSomeMove) {
    Coverage seen;
    for (const Shape& c : SHAPES) {
        std::mt19937 rng(77);
        for (int k = 0; k < 3; k++) {
            Instance instance(instanceText(c, rng), c.shape.service);
            const search::Neighbours neighbours(instance.P(), 20);
            Random rnd(11);
            property::writeSequence(*instance.solution,
                                    search_test::randomFeasibleSequence(instance.P(), rng));
            SearchSolution s(instance.P());
            s.load(*instance.solution);
            LocalSearch ls(instance.P(), neighbours, &rnd);
            ls.attach(s);
            checkRandomMoves(ls, rng, 300, c.name, seen);
        }
    }
    for (const char* rule : {"vehicle", "capacity", "window", "duration", "return", "spacing"})
        EXPECT_GT(seen.broken[rule], 0) << rule;
}

} // namespace
