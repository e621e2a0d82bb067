#ifndef CHECKER_OPTIONS_H
#define CHECKER_OPTIONS_H

#include <optional>
#include <string>

// The command line of check_solution.
class CheckerOptions {
  public:
    // Reads the arguments after the program name. On a bad command line it
    // returns false and puts a one-line reason into error.
    bool parse(int argc, char** argv, std::string& error);

    // The usage text, several lines, each ending with a newline.
    static std::string usage(const std::string& program);

    bool help = false;                       // -h / --help: print the usage and stop
    bool version = false;                    // --version: print the name and version, stop
    std::string instancePath;                // -i: the instance file
    double service = 5;                      // -ST: service time of every visit, minutes
    std::string inputPath = "-";             // -f: the solution text, "-" for standard input
    std::optional<std::string> expectedCost; // --expect-cost: a reported cost, as written
    std::optional<int> expectedDepots;       // --expect-depots: a reported route count
    bool expectFinal = false;                // --expect-final: take both from "Final solution:"
    std::string bestOf;                      // --best: the output of the run that wrote the file
    bool json = false;                       // --json: the report as one JSON object
    int maxDuration = 0;                     // -maxduration: the route-duration limit (0: derived)
};

#endif
