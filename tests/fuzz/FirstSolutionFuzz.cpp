// Fuzz target: a run that may be stopped before its first solution. The first
// byte of the input says when a stop signal arrives (never, while the instance
// is read, after the try has begun, after the first report), the second whether
// an earlier solution file exists; the rest is the instance. The run is that of
// nearest (one construction, reported) with "-o" and "-sol" files; afterwards
// the output must either summarise a solution or say that there is none,
// without figures, and the solution file must hold that solution, or be as it
// was before the run.
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BestSolution.h"
#include "Control.h"
#include "FuzzSupport.h"
#include "Problem.h"
#include "Random.h"
#include "Solution.h"
#include "StopSignal.h"
#include "nearestNeighbor.h"

namespace {

std::string folder;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

void require(bool holds) {
    if (!holds)
        std::abort();
}

// Files whose node matrices could take more than this are left out.
constexpr double MAX_MATRIX_BYTES = 1 << 28;

enum Stop { NEVER, DURING_READ, AFTER_BEGIN, AFTER_REPORT };

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::setUp();
    char pattern[] = "/tmp/fuzz-first-solution.XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    folder = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const Stop stop = static_cast<Stop>(data[0] % 4);
    const bool earlier = data[1] % 2 == 1;
    const std::string instance(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (fuzz_support::mayBeTooLarge(instance, MAX_MATRIX_BYTES))
        return 0;
    const std::string input = folder + "/instance", output = folder + "/output",
                      sol = folder + "/solution";
    std::ofstream(input, std::ios::binary) << instance;
    std::remove(output.c_str());
    std::remove(sol.c_str());
    if (earlier)
        std::ofstream(sol) << "earlier\n";

    std::vector<std::string> words = {"nearest", "-i", input, "-o",   output, "-s",
                                      "1",       "-t", "10",  "-sol", sol};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    clearStopSignal();
    bool solved = false;
    int status = -1;
    try {
        Control control(static_cast<int>(words.size()), argv.data());
        control.keepLateReports();
        BestSolution best;
        best.open(control);
        if (stop == DURING_READ)
            std::raise(SIGTERM);
        Random rnd(control.getSeed());
        Problem problem(control);
        control.beginTry();
        if (stop == AFTER_BEGIN)
            std::raise(SIGTERM);
        Solution solution(&rnd, control, &problem, problem.numberOfCustomers);
        if (control.timeLeft()) {
            nearestNeighbor(solution);
            best.report(control, solution);
            if (stop == AFTER_REPORT)
                std::raise(SIGTERM);
        }
        solved = control.hasSolution();
        control.endTry();
        if (solved)
            solution.printOn(control.getOutputStream());
        status = best.write(control.finish());
    } catch (const fuzz_support::Ended&) {
        // A refused instance: the run ended with its message; the solution
        // file is as it was.
        clearStopSignal();
        require(earlier ? readAll(sol) == "earlier\n" : readAll(sol).empty());
        return 0;
    }
    clearStopSignal();

    const std::string out = readAll(output);
    const std::string kept = readAll(sol);
    if (solved) {
        require(contains(out, "\nFinal solution: ") && contains(out, "\nTot: ") &&
                !contains(out, "No solution found"));
        require(kept.rfind("#sequence of ", 0) == 0);
        require(status == (stop == AFTER_REPORT ? 128 + SIGTERM : 0));
    } else {
        // nearest reports whatever the time; only a stop before its construction prevents it
        require(stop == DURING_READ || stop == AFTER_BEGIN);
        require(contains(out, "\nNo solution found\n") && !contains(out, "Final solution") &&
                !contains(out, "Tot: ") && !contains(out, "#sequence of "));
        require(earlier ? kept == "earlier\n" : !std::ifstream(sol).good());
        require(status == 128 + SIGTERM);
    }
    return 0;
}
