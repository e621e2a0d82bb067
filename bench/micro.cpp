// Micro-benchmarks of the fast routines against their plain first forms, in one
// process, with the ratio (literal time / fast time) printed for every pair:
// the feasibility test of an append, a swap sweep, an ant's construction and
// one step of the ant's rule.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Ant.h"
#include "ColonyFixture.h"
#include "Construction.h"
#include "LiteralColony.h"
#include "LiteralSolution.h"
#include "PropertySupport.h"
#include "Swap.h"
#include "colonyState.h"
#include "nearestNeighbor.h"

using colony_state::colony;
using colony_state::createNodeArrays;
using colony_state::createTrailMatrices;
using colony_state::eta;
using colony_state::find_nn;
using colony_state::nn;
using colony_state::pheromoneMatrix;
using colony_state::releaseColonyState;
using colony_state::theta;

namespace {

// The benchmark instances, read once.
Problem& instance(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Problem>> problems;
    // The first request for a name inserts a null pointer, which the test below turns into a
    // loaded problem. The map owns it until exit, so returned references stay valid as more
    // instances are added.
    auto& p = problems[name];
    if (!p) {
        std::ifstream in(std::string(BENCH_DATA) + "/" + name + ".txt");
        p = std::make_unique<Problem>(in, 10, name);
    }
    return *p;
}

Control& control() {
    // Made at the first call and shared by the benchmarks that need only the common run control.
    static auto c = property::makeControl();
    return *c;
}

// A solution built by the nearest-neighbour construction, as a sequence.
std::vector<int> nearestSequence(Problem& P) {
    Solution s(nullptr, control(), &P, P.numberOfCustomers);
    nearestNeighbor(s);
    return std::vector<int>(s.begin(), s.begin() + s.inserted + s.noDepots);
}

// Fast is fixed at compile time, so choosing the form costs nothing in the loop. One iteration
// tests every customer once, so the reported time is that of n - 1 tests.
template <bool Fast> void feasibility(benchmark::State& state, const char* name) {
    Problem& P = instance(name);
    const std::vector<int> seq = nearestSequence(P);
    Solution sol(nullptr, control(), &P, P.numberOfCustomers);
    // The solution holds only the first half of the sequence, and i is the first position after
    // it: of 120 positions, 0 to 59 are written and customers are tested for position 60.
    const int i = static_cast<int>(seq.size()) / 2;
    property::writeSequence(sol, std::vector<int>(seq.begin(), seq.begin() + i));
    for (auto _ : state)
        for (int j = 1; j < P.numberOfCustomers; j++)
            benchmark::DoNotOptimize(Fast ? sol.checkFeasibility(j, i)
                                          : literal::checkFeasibility(sol, j, i));
}

template <bool Fast> void swapSweep(benchmark::State& state, const char* name) {
    Problem& P = instance(name);
    const std::vector<int> seq = nearestSequence(P);
    Solution sol(nullptr, control(), &P, P.numberOfCustomers);
    for (auto _ : state) {
        // Swaps change the solution in place, so each iteration must start again from the same
        // sequence; otherwise later sweeps would find the improvements already made. The restoring
        // is kept out of the measured time.
        state.PauseTiming();
        property::writeSequence(sol, seq);
        state.ResumeTiming();
        if (Fast)
            Swap(nullptr, control(), sol);
        else
            literal::swapSweep(sol);
    }
}

// The colony state for the instance, with a uniform trail.
struct Colony {
    // The parameters and the random stream belong to this object, but the arrays made below are
    // shared colony state, so only one Colony may exist at a time.
    std::unique_ptr<Control_acs> parameters = colony_test::makeControl();
    Random rnd{1};
    int len;
    explicit Colony(Problem& P) {
        const int n = P.numberOfCustomers;
        // The neighbour lists are asked for with the full node count as their length, and the
        // routines measured get the same length.
        len = n;
        find_nn(&P, len);
        createNodeArrays(n);
        createTrailMatrices(n);
        for (int a = 0; a < n; a++)
            for (int b = 0; b < n; b++)
                pheromoneMatrix[a][b] = 0.01;
    }
    // Frees the shared arrays so that the next benchmark can create them for an instance of
    // another size.
    ~Colony() { releaseColonyState(); }
};

template <bool Fast> void construction(benchmark::State& state, const char* name) {
    Problem& P = instance(name);
    // Declared before the ant and the construction, so it is destroyed after them. Each call
    // starts a new stream from seed 1, so both forms begin with the same draws; within a call the
    // stream runs on from one construction to the next.
    Colony colony(P);
    Ant ant(&colony.rnd, *colony.parameters, &P);
    Construction c(&colony.rnd, *colony.parameters, &P, colony.len, nullptr);
    for (auto _ : state) {
        if (Fast)
            c.constructSolution(ant, P.numberOfCustomers);
        else
            literal::constructSolution(ant, P.numberOfCustomers, &colony.rnd, *colony.parameters,
                                       &P, colony.len, nullptr);
    }
}

template <bool Fast> void antStep(benchmark::State& state, const char* name) {
    Problem& P = instance(name);
    const int n = P.numberOfCustomers;
    Colony colony(P);
    Ant ant(&colony.rnd, *colony.parameters, &P);
    // Half the nodes left; every node feasible with its heuristics.
    std::vector<int> unplaced;
    // True marks a node as already served: the depot and the odd customers. With n = 101 that
    // leaves the 50 even customers 2 to 100 in unplaced.
    std::vector<bool> left(n);
    for (int c = 0; c < n; c++) {
        left[c] = c == 0 || c % 2 == 1;
        if (!left[c])
            unplaced.push_back(c);
        // Slightly different values keep the candidates from being equal: node 2 gets 0.502 and
        // node 100 gets 0.6, while theta is the same for all.
        eta[c] = 0.5 + 0.001 * c;
        theta[c] = 1;
        ant.currentSolution->feasible[c] = true;
    }
    // Sized once before the loop, so that no allocation is timed.
    std::vector<double> weights(unplaced.size());
    std::vector<double> sums(unplaced.size());
    for (auto _ : state) {
        // Both forms start each step from the same served set. The reset is inside the timed loop,
        // so its cost is part of both times and of their ratio.
        for (int c = 0; c < n; c++)
            ant.customer_served[c] = left[c];
        if (Fast) {
            // As the construction does it: the weights and their running sum as
            // the candidates are evaluated, then the rule over them.
            const Ant::Weights w = Ant::weights(1, *colony.parameters, pheromoneMatrix, eta, theta,
                                                ant.currentSolution->feasible);
            double total = 0;
            // The three arrays share the index k, and sums[k] includes weights[k]: weights 0.2,
            // 0.3 and 0.5 give the sums 0.2, 0.5 and 1.0.
            for (std::size_t k = 0; k < unplaced.size(); k++) {
                weights[k] = Ant::weightOf(unplaced[k], eta[unplaced[k]], theta[unplaced[k]], w);
                total += weights[k];
                sums[k] = total;
            }
            benchmark::DoNotOptimize(ant.solutionStepWeighted(
                unplaced.data(), weights.data(), sums.data(), static_cast<int>(unplaced.size()), 1,
                &colony.rnd, *colony.parameters));
        } else
            benchmark::DoNotOptimize(ant.solutionStep(1, 1, &colony.rnd, *colony.parameters, &P,
                                                      pheromoneMatrix, nn[1], colony.len, eta,
                                                      theta, ant.currentSolution->feasible));
    }
}

// Prints the usual table, then literal time / fast time for every pair.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Runs arrive in groups as benchmarks finish, so times are only collected here. A later run
    // with the same name replaces the earlier time.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    void Finalize() override {
        // Ratios have to wait until now, because the two forms of a pair are reported in separate
        // calls.
        ConsoleReporter::Finalize();
        std::cout << "\nratio literal / fast (CPU time):\n";
        for (const auto& [name, time] : times_) {
            const auto cut = name.find("/fast");
            if (cut == std::string::npos)
                continue;
            // Splits the name around "/fast", which is 5 characters long: "antStep/R101/fast_mean"
            // gives the pair "antStep/R101" and the ending "_mean", so its partner is
            // "antStep/R101/literal_mean".
            const std::string pair = name.substr(0, cut);
            const auto literal = times_.find(pair + "/literal" + name.substr(cut + 5));
            // A pair with only one form run, as when a filter selects just the fast one, prints no
            // ratio.
            if (literal != times_.end())
                std::cout << "  " << pair << name.substr(cut + 5) << ": " << literal->second / time
                          << "\n";
        }
    }

  private:
    // CPU time by full benchmark name; the map's order makes the ratios print alphabetically.
    std::map<std::string, double> times_;
};

} // namespace

// Registers the fast and the literal form of a routine on an instance.
template <void (*Fast)(benchmark::State&, const char*),
          void (*Literal)(benchmark::State&, const char*)>
void pair(const std::string& routine, const char* name) {
    // The endings "/fast" and "/literal" are what RatioReporter uses to find the pairs, so they
    // must change together with it. The name pointer is kept until the benchmark runs, so it must
    // outlive this call, as the string literals in main do.
    benchmark::RegisterBenchmark((routine + "/" + name + "/fast").c_str(), Fast, name);
    benchmark::RegisterBenchmark((routine + "/" + name + "/literal").c_str(), Literal, name);
}

int main(int argc, char** argv) {
    for (const char* name : {"R101", "multi200"}) {
        pair<feasibility<true>, feasibility<false>>("feasibility", name);
        pair<swapSweep<true>, swapSweep<false>>("swapSweep", name);
        pair<construction<true>, construction<false>>("construction", name);
        pair<antStep<true>, antStep<false>>("antStep", name);
    }
    // Takes the library's own flags, such as the filter, out of argv; it must come before the run
    // for them to have effect.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Passing the reporter here puts it in place of the default console output.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
