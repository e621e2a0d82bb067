#include "BestSolution.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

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

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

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

// Writes text to the file named (through a symbolic link, to the file it points
// at) through a temporary file beside it that is renamed over it, so that a
// failed write (a full disk, a file-size limit) leaves an earlier file whole. A
// path that is not a regular file (a device, a pipe) is written directly. The
// new file gets the mode the umask gives. False after a failure.
bool replaceFile(const std::string& named, const std::string& text) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(named, error);
    const std::string path = error ? named : resolved.string();
    struct stat target;
    const bool exists = stat(path.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode)) {
        std::ofstream direct(path, std::ios::trunc);
        direct << text;
        direct.close();
        return static_cast<bool>(direct);
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0)
        return false;
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        ok = wrote > 0;
        done += ok ? static_cast<std::size_t>(wrote) : 0;
    }
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int why = errno;
        std::remove(temporary.c_str());
        errno = why;
    }
    return ok;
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
    if (namesStandardOutput(path_))
        refuse("solution file '" + path_ +
               "' is where standard output goes; refusing to overwrite the run's output");
    // Only tested for writing here: an earlier file is replaced at the end of a
    // run, not by a run that cannot start (nor by one that finds nothing), and
    // a file the test creates is removed again.
    std::error_code error;
    const bool existed = std::filesystem::exists(path_, error);
    file_.open(path_, std::ios::app);
    if (!file_.is_open())
        refuse("cannot create solution file '" + path_ + "'");
    file_.close();
    if (!existed)
        std::remove(path_.c_str());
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
                        TryBest::depot(control) == depots && sameBits(TryBest::cost(control), cost);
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
    if (!has_) {
        // Nothing to write: an earlier file stays as it was.
        std::cerr << "Warning: no solution was recorded; the solution file '" << path_
                  << "' was not written" << std::endl;
        return status;
    }
    std::ostringstream text;
    text << "#sequence of " << nodes_ << " customers and " << depots_ + 1 << " depots:\n";
    for (int node : sequence_)
        text << node << " ";
    text << "\n";
    if (!replaceFile(path_, text.str())) {
        std::cerr << "Error: writing the solution file '" << path_
                  << "' failed: " << std::strerror(errno) << std::endl;
        return 2;
    }
    return status;
}
