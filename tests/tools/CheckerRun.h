/*
 * Hands a solution text to the check_solution program by way of a temporary file and returns the
 * outcome of that run.
 */
#ifndef CHECKER_RUN_H
#define CHECKER_RUN_H

#include <string>
#include <vector>

#include "TestSupport.h"

// Runs check_solution on an instance with the solution text written to a file.
inline testing_support::RunResult runChecker(const std::string& instance,
                                             const std::string& service,
                                             const std::string& solution,
                                             const std::vector<std::string>& extra = {}) {
    const std::string path = testing_support::tempPath("check-input");
    testing_support::writeFile(path, solution);
    std::vector<std::string> args = {"-i", instance, "-ST", service, "-f", path};
    args.insert(args.end(), extra.begin(), extra.end());
    testing_support::RunResult result = testing_support::runProgram("check_solution", args);
    // The program reads the file while it runs, so the removal has to wait until the result is in
    // hand.
    std::remove(path.c_str());
    return result;
}

#endif
