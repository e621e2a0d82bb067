#ifndef BEST_SOLUTION_H
#define BEST_SOLUTION_H

#include <fstream>
#include <string>
#include <vector>

class Control;
class Solution;

// The best solution of the whole run, over all tries, for the "-sol FILE"
// option. Every search reports its solutions through report(), which hands them
// to the try bookkeeping of Control; when the bookkeeping takes one as a new
// best of its try and it also beats the best of the earlier tries (fewer routes,
// or as many at a strictly lower cost), its sequence is copied. At the end of the
// run the copy is written to FILE in the printOn form. Without "-sol" a report is
// only passed on.
class BestSolution {
  public:
    // Reads "-sol" and creates the file; a file that cannot be created, or that
    // is the input or the output file or where standard output goes, ends the
    // process with status 2.
    void open(Control& control);

    void report(Control& control, const Solution& solution);

    // Writes the kept solution, through a temporary file renamed over the
    // file; when no report became a best, leaves the file as it was, with a
    // warning. Returns status, or 2 after a message when the file could not
    // be written.
    int write(int status);

    bool kept() const { return has_; }

  private:
    bool enabled_ = false;      // "-sol" was given
    std::string path_;          // its value, as typed
    std::ofstream file_;        // opened at the start of the run
    bool has_ = false;          // a solution has been kept
    int depots_ = 0;            // noDepots of the kept solution
    double cost_ = 0;           // its cost
    int nodes_ = 0;             // node count of the instance, the depot included
    std::vector<int> sequence_; // its positions 0 to nodes_ + depots_ - 1
};

// The one BestSolution of the program, used through the functions below.
BestSolution& runBest();

// At the start of main, after the parameter object.
inline void openSolutionFile(Control& control) {
    runBest().open(control);
}
// In place of Control::setCurrentCost(solution.costSoFar, solution.noDepots).
inline void reportSolution(Control& control, const Solution& solution) {
    runBest().report(control, solution);
}
// At the end of main: return writeSolutionFile(control.finish()).
inline int writeSolutionFile(int status) {
    return runBest().write(status);
}

#endif
