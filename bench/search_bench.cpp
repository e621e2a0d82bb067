// Micro-benchmark of the local-search engine's move evaluation against the
// swap evaluation of the solution model (ComputeCostSwap), per tested move, on
// the same instances and the same solution: a nearest-neighbour solution
// improved by the swap search until no exchange of neighbouring positions
// helps, so that neither evaluation changes it. The engine evaluates the moves
// its operators generate on the granular neighbourhood (20 nearest), one kind
// at a time and all kinds mixed; the ratio engine / swap is printed per pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LocalSearch.h"
#include "PropertySupport.h"
#include "Swap.h"
#include "SwapEvaluation.h"
#include "nearestNeighbor.h"

namespace {

using search::Plan;
using search::SearchSolution;

Control& control() {
    static auto c = property::makeControl();
    return *c;
}

const char* const KINDS[] = {"relocate",       "exchange",    "or-opt", "2-opt*",
                             "cross-exchange", "SWAP* place", "all"};

// The moves the operators evaluate for every customer and each of its
// neighbours, each kind in a random order; "all" mixes them in the proportions
// a pass that improves nothing evaluates them.
std::map<std::string, std::vector<Plan>> operatorPlans(const SearchSolution& s,
                                                       const search::Neighbours& nb) {
    std::map<std::string, std::vector<Plan>> plans;
    const int n = s.P.numberOfCustomers;
    for (int u = 1; u < n; u++) {
        for (int v : nb.of(u)) {
            if (!s.placed(u) || !s.placed(v))
                continue;
            const int a = s.routeOf[u], i = s.positionOf[u];
            const int b = s.routeOf[v], j = s.positionOf[v];
            const auto& A = s.routes[a].nodes;
            const auto& B = s.routes[b].nodes;
            const int sizeA = static_cast<int>(A.size()), sizeB = static_cast<int>(B.size());
            if (!(a == b && j == i - 1))
                plans["relocate"].push_back(search::moveBlock(s, a, i, 1, b, j, false));
            if (!(a == b && (j - 1 == i || j - 1 == i - 1)))
                plans["relocate"].push_back(search::moveBlock(s, a, i, 1, b, j - 1, false));
            const Plan x = search::exchangeAt(s, a, i, b, j);
            plans["exchange"].push_back(x);
            for (int count = 2; count <= 3 && i + count <= sizeA; count++)
                if (!(a == b && j >= i - 1 && j < i + count))
                    for (int reversed = 0; reversed <= 1; reversed++)
                        plans["or-opt"].push_back(
                            search::moveBlock(s, a, i, count, b, j, reversed == 1));
            if (a == b)
                continue;
            plans["2-opt*"].push_back(search::swapTails(s, a, i + 1, b, j + 1));
            plans["2-opt*"].push_back(search::swapTails(s, a, i + 1, b, j));
            for (int na = 1; na <= 3 && i + na <= sizeA; na++) {
                for (int nb2 = 1; nb2 <= 3 && j + nb2 <= sizeB; nb2++) {
                    if (na == 1 && nb2 == 1)
                        continue;
                    Plan c;
                    c.add(a, i, i + na).add(B.data() + j, nb2);
                    c.add(b, j, j + nb2).add(A.data() + i, na);
                    plans["cross-exchange"].push_back(c);
                }
            }
            for (int p = -1; p < sizeA; p++)
                plans["SWAP* place"].push_back(search::replaceAt(s, a, i, B.data() + j, p));
            for (int p = -1; p < sizeB; p++)
                plans["SWAP* place"].push_back(search::replaceAt(s, b, j, A.data() + i, p));
        }
    }
    std::mt19937 rng(1);
    std::vector<Plan> all;
    for (auto& [kind, list] : plans) {
        std::shuffle(list.begin(), list.end(), rng);
        all.insert(all.end(), list.begin(), list.end());
    }
    std::shuffle(all.begin(), all.end(), rng);
    plans["all"] = all;
    return plans;
}

// One instance with its solution in both forms and the engine's moves on it.
struct Bench {
    std::unique_ptr<Problem> P;
    std::unique_ptr<Solution> sol;
    std::unique_ptr<SearchSolution> s;
    std::unique_ptr<search::Neighbours> nb;
    std::unique_ptr<search::LocalSearch> ls;
    std::map<std::string, std::vector<Plan>> plans;
};

Bench& bench(const std::string& path) {
    static std::map<std::string, std::unique_ptr<Bench>> benches;
    auto& b = benches[path];
    if (b)
        return *b;
    b = std::make_unique<Bench>();
    std::ifstream in(path);
    b->P = std::make_unique<Problem>(in, 10, path);
    b->sol = std::make_unique<Solution>(nullptr, control(), b->P.get(), b->P->numberOfCustomers);
    Solution& sol = *b->sol;
    nearestNeighbor(sol);
    for (;;) { // the swap search until a sweep changes nothing
        const double cost = sol.costSoFar;
        const int depots = sol.noDepots;
        Swap(nullptr, control(), sol);
        if (sol.costSoFar == cost && sol.noDepots == depots)
            break;
    }
    b->s = std::make_unique<SearchSolution>(*b->P);
    b->s->load(sol);
    b->nb = std::make_unique<search::Neighbours>(*b->P, 20);
    b->ls = std::make_unique<search::LocalSearch>(*b->P, *b->nb, nullptr);
    b->ls->attach(*b->s);
    b->plans = operatorPlans(*b->s, *b->nb);
    return *b;
}

void swapEvaluation(benchmark::State& state, std::string path) {
    Bench& b = bench(path);
    Solution& sol = *b.sol;
    const int length = b.P->numberOfCustomers + sol.noDepots;
    SwapEvaluation evaluation(sol); // kept over the calls, as a sweep keeps it
    int i = 2;
    long long taken = 0;
    for (auto _ : state) {
        if (sol.ComputeCostSwap(i))
            taken++;
        if (++i >= length)
            i = 2;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["positions"] = length;
    state.counters["taken"] = static_cast<double>(taken); // 0: the solution never changed
}

void engineEvaluation(benchmark::State& state, std::string path, std::string kind) {
    Bench& b = bench(path);
    const std::vector<Plan>& plans = b.plans[kind];
    if (plans.empty()) {
        state.SkipWithError("no moves of this kind");
        return;
    }
    std::size_t k = 0;
    long long feasible = 0;
    double delta;
    int change;
    for (auto _ : state) {
        if (b.ls->evaluate(plans[k], delta, change))
            feasible++;
        benchmark::DoNotOptimize(delta);
        if (++k == plans.size())
            k = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["moves"] = static_cast<double>(plans.size());
    state.counters["feasible"] =
        static_cast<double>(feasible) / static_cast<double>(state.iterations());
}

// Prints the usual table, then the engine's time per move over the swap evaluation's.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedCPUTime(); // per iteration: one move
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::cout << "\nCPU time per tested move, engine / swap evaluation (below 1: the engine is "
                     "cheaper):\n";
        for (const auto& [name, time] : times_) {
            if (name.rfind("engine/", 0) != 0)
                continue;
            const std::string rest = name.substr(7);
            const std::string instance = rest.substr(0, rest.find('/'));
            const auto swap = times_.find("swap/" + instance);
            if (swap != times_.end())
                std::cout << "  " << rest << ": " << time << " ns / " << swap->second
                          << " ns = " << time / swap->second << "\n";
        }
    }

  private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, std::string> instances[] = {
        {"R101", std::string(EXAMPLES_DIR) + "/R101.txt"},
        {"RC101", std::string(EXAMPLES_DIR) + "/RC101.txt"},
        {"multi400", std::string(BENCH_DATA) + "/multi400.txt"}};
    for (const auto& [name, path] : instances) {
        benchmark::RegisterBenchmark((std::string("swap/") + name).c_str(), swapEvaluation, path);
        for (const char* kind : KINDS)
            benchmark::RegisterBenchmark((std::string("engine/") + name + "/" + kind).c_str(),
                                         engineEvaluation, path, std::string(kind));
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
