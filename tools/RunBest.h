#ifndef RUN_BEST_H
#define RUN_BEST_H

#include <optional>
#include <string>

// The best result of a whole run, read from a program's output: per try the last
// "best C depots K time T" line (a try's lines only ever improve), for the last
// try the "Final solution:" line that repeats it with six decimals; of these the
// one with the fewest routes, then the lowest cost (the first on a tie), as the
// bookkeeping judges. This is what a "-sol" file of the run holds.
struct RunBest {
    std::string cost; // as written in the output
    int routes = 0;   // the "depots" figure: the number of routes

    // Reads the output; false with a one-line reason when it reports no best.
    bool read(const std::string& output, std::string& error);
};

// Reads the run's output file and sets the expected figures that are not set
// yet to its best; false with a one-line reason when that fails.
bool expectRunBest(const std::string& path, std::optional<std::string>& cost,
                   std::optional<int>& routes, std::string& error);

#endif
