#include "BestSolution.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "Control.h"
#include "Problem.h"
#include "Solution.h"

namespace {

const char* const OPTION = "-sol";

// Read access to the bookkeeping of any Control: a member named through a class
// derived from Control may be applied to a Control object.
struct TryBest : Control {
    static int depot(const Control& control) { return control.*(&TryBest::bestDepot); }
    static double cost(const Control& control) { return control.*(&TryBest::bestCost); }
};

// The bookkeeping's rule: fewer depots, or as many at a strictly lower cost.
bool better(int depots, double cost, int thanDepots, double thanCost) {
    return depots < thanDepots || (depots == thanDepots && cost < thanCost);
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The same file, or the same path once made absolute (a file not created yet,
// such as an output file opened only after the instance is read).
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error) && !error)
        return true;
    std::error_code ea, eb;
    const auto pa = std::filesystem::weakly_canonical(a, ea);
    const auto pb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && pa == pb;
}

[[noreturn]] void refuse(const std::string& message) {
    std::cerr << "Error: " << message << std::endl;
    std::exit(2);
}

} // namespace

BestSolution& runBest() {
    static BestSolution best;
    return best;
}

void BestSolution::open(Control& control) {
    enabled_ = control.parameterExists(OPTION);
    if (!enabled_)
        return;
    path_ = control.getStringParameter(OPTION);
    for (const char* other : {"-i", "-o"})
        if (control.parameterExists(other) && sameFile(path_, control.getStringParameter(other)))
            refuse("solution file '" + path_ + "' is the " +
                   (other[1] == 'i' ? "input" : "output") + " file; refusing to overwrite it");
    // Only tested for writing here: an earlier file is replaced at the end of a
    // run, not by a run that cannot start.
    file_.open(path_, std::ios::app);
    if (!file_.is_open())
        refuse("cannot create solution file '" + path_ + "'");
    file_.close();
}

void BestSolution::report(Control& control, const Solution& solution) {
    const double cost = solution.costSoFar;
    const int depots = solution.noDepots;
    if (!enabled_) {
        control.setCurrentCost(cost, depots);
        return;
    }
    const int depotBefore = TryBest::depot(control);
    const double costBefore = TryBest::cost(control);
    control.setCurrentCost(cost, depots);
    // A new best of the try is one the rule allows and the bookkeeping took in
    // (a report at or after the time limit is dropped).
    const bool tookIn = better(depots, cost, depotBefore, costBefore) &&
                        TryBest::depot(control) == depots &&
                        sameBits(TryBest::cost(control), cost);
    if (!tookIn || (has_ && !better(depots, cost, depots_, cost_)))
        return;
    has_ = true;
    depots_ = depots;
    cost_ = cost;
    nodes_ = solution.getProblem()->numberOfCustomers;
    sequence_.assign(solution.begin(), solution.begin() + nodes_ + depots);
}

int BestSolution::write(int status) {
    if (!enabled_)
        return status;
    file_.open(path_, std::ios::trunc);
    if (!file_.is_open()) {
        std::cerr << "Error: cannot create solution file '" << path_ << "'" << std::endl;
        return 2;
    }
    if (has_) {
        file_ << "#sequence of " << nodes_ << " customers and " << depots_ + 1 << " depots:\n";
        for (int node : sequence_)
            file_ << node << " ";
        file_ << "\n";
    } else {
        std::cerr << "Warning: no solution was recorded within the time limit; the solution file '"
                  << path_ << "' is empty" << std::endl;
    }
    file_.close();
    if (!file_) {
        std::cerr << "Error: writing the solution file '" << path_ << "' failed" << std::endl;
        return 2;
    }
    return status;
}
