// check_solution: recomputes a solution printed by one of the solvers (or given
// as a bare sequence) against its instance, reports every broken rule, the cost
// and the number of routes.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>

#include "CheckReport.h"
#include "CheckerOptions.h"
#include "Problem.h"
#include "ReportedFigures.h"
#include "RunBest.h"
#include "SolutionChecker.h"
#include "SolutionText.h"

namespace {

constexpr int BAD_INPUT = 2;

int refuse(const std::string& why) {
    std::cerr << "check_solution: " << why << std::endl;
    return BAD_INPUT;
}

// The whole solution text, from a file or, for "-", from standard input.
bool readInput(const std::string& path, std::string& text) {
    std::ostringstream content;
    if (path == "-") {
        content << std::cin.rdbuf();
        text = content.str();
        return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

// An allocation that cannot be satisfied (a huge instance) ends with a message, not an abort.
void outOfMemory() {
    std::cerr << "check_solution: out of memory (the instance is too large for this machine)"
              << std::endl;
    std::exit(BAD_INPUT);
}

// Whether a run's output ends its last try without a solution: a "No solution
// found" line after every "Final solution:" line.
bool reportsNoSolution(const std::string& text) {
    const std::size_t none = text.rfind("\nNo solution found\n");
    const std::size_t final = text.rfind("\nFinal solution: ");
    return none != std::string::npos && (final == std::string::npos || final < none);
}

// The report is the checker's result: when it cannot be written, say so and fail.
int reportWritten(int status) {
    std::cout.flush();
    if (std::cout)
        return status;
    std::cerr << "check_solution: writing the report to standard output failed" << std::endl;
    return BAD_INPUT;
}

} // namespace

int main(int argc, char** argv) {
    std::set_new_handler(outOfMemory);
    CheckerOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::cerr << "check_solution: " << error << std::endl
                  << CheckerOptions::usage(argv[0]) << std::flush;
        return BAD_INPUT;
    }
    if (options.help) {
        std::cout << CheckerOptions::usage(argv[0]);
        return reportWritten(0);
    }
    if (options.version) {
        std::cout << "check_solution " << TOOLKIT_VERSION << "\n";
        return reportWritten(0);
    }

    std::string text;
    if (!readInput(options.inputPath, text))
        return refuse("cannot read the solution file '" + options.inputPath + "'");
    if (options.expectFinal && reportsNoSolution(text)) {
        std::cerr << "check_solution: --expect-final: no solution (the run reports that it found "
                     "none)"
                  << std::endl;
        return 1;
    }
    SolutionText solution;
    if (!solution.parse(text, error))
        return refuse(error);
    if (options.expectFinal) {
        if (!solution.finalCost)
            return refuse("--expect-final: the input has no \"Final solution:\" line");
        if (!options.expectedCost)
            options.expectedCost = solution.finalCost;
        if (!options.expectedDepots)
            options.expectedDepots = solution.finalDepots;
    }
    if (!options.bestOf.empty() &&
        !expectRunBest(options.bestOf, options.expectedCost, options.expectedDepots, error))
        return refuse(error);

    // The instance reader ends the process with status 2 on a bad file.
    std::ifstream instanceFile(options.instancePath);
    Problem problem(instanceFile, options.service, options.instancePath);
    if (options.maxDuration > 0)
        problem.duration = options.maxDuration;

    SolutionChecker checker(problem);
    CheckResult result = checker.check(solution.nodes);
    checkHeader(solution, problem.numberOfCustomers, result);
    checkExpected(options.expectedCost, options.expectedDepots, result);
    (options.json ? printJson : printReport)(std::cout, result);
    return reportWritten(result.violations.empty() ? 0 : 1);
}
