/*
 * Builds the objects the tabu search tests work on: a control with its own output file, a cached
 * problem instance and a solution filled with a chosen sequence. setSequence and sequenceOf are
 * counterparts, as one writes a sequence into a solution and the other reads it back.
 */
#include "TsFixtures.h"

#include <fstream>
#include <map>
#include <stdexcept>

#include "TestSupport.h"

namespace ts_testing {

using testing_support::fixturePath;

std::string Parameters::output() const {
    return testing_support::readFile(outPath);
}

std::vector<std::string> Parameters::bestLines() const {
    std::vector<std::string> best;
    for (const std::string& line : testing_support::lines(output()))
        if (line.rfind("best ", 0) == 0)
            best.push_back(line);
    return best;
}

Parameters makeParameters(const std::string& instance, std::vector<std::string> options) {
    Parameters p;
    p.outPath = testing_support::tempPath("ts-control");
    std::vector<std::string> args = {"ts", "-i", fixturePath(instance), "-o", p.outPath};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must not change from here on.
    for (std::string& a : args)
        argv.push_back(a.data());
    // The closing null pointer mirrors the argv of main and is not part of the count passed on.
    argv.push_back(nullptr);
    p.control = std::make_unique<Control_ts>(static_cast<int>(args.size()), argv.data());
    p.control->startOutput(); // the instance is read elsewhere: open the output now
    return p;
}

Problem& fixtureProblem(const std::string& name) {
    // Never released: a Problem keeps its arrays to the end of the process.
    static std::map<std::string, Problem*> problems;
    // A reference to the map slot, which starts as null for a new name, so the assignment below
    // fills the cache itself.
    Problem*& problem = problems[name];
    if (!problem) {
        std::ifstream in(fixturePath(name));
        problem = new Problem(in, 0.0, fixturePath(name));
    }
    return *problem;
}

// The sequence must not be empty. Costs and time windows build on the position before, so
// positions are filled from left to right.
void setSequence(Solution& solution, const std::vector<int>& sequence) {
    const Problem& P = *solution.getProblem();
    solution.costSoFar = 0;
    solution.noDepots = 0;
    solution[0] = 0;
    solution.twUsed[0] = 0;
    solution.vehicleUsed[0] = 0;
    int placed = 0;
    for (std::size_t p = 1; p < sequence.size(); p++) {
        const int i = static_cast<int>(p);
        const int node = sequence[p];
        solution[i] = node;
        if (node == 0) {
            solution.noDepots++;
            solution.ComputeCostSoFar(i, 0.0, 0);
            continue;
        }
        // A negative result means that no time window of the node fits here; otherwise it is the
        // index of the window to use.
        const int tw = solution.checkFeasibility(node, i);
        if (tw < 0)
            throw std::invalid_argument("node " + std::to_string(node) + " does not fit at " +
                                        std::to_string(i));
        solution.ComputeCostSoFar(i, P.startTW[node][tw], tw);
        placed++;
    }
    const int last = sequence.back();
    // Closes the last route with the way back to the depot, which the loop does not add.
    solution.costSoFar += P.distanceMatrix[last][0] + P.service;
    solution.inserted = placed + 1;
}

std::vector<int> sequenceOf(const Solution& solution) {
    // The start depot is counted in inserted and the later ones in noDepots: 0 1 0 2 3 4 5 has 6 +
    // 1 = 7 positions.
    const int count = solution.inserted + solution.noDepots;
    return std::vector<int>(solution.begin(), solution.begin() + count);
}

} // namespace ts_testing
