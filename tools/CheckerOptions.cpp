/*
 * Turns the command line into the fields of CheckerOptions and supplies the help text. The
 * arguments are read once from left to right and stored as they are met, so a repeated option
 * keeps its last value, and a failed parse leaves the earlier ones set. Help and version requests
 * succeed without an instance path, so a caller has to test those two flags before using the other
 * fields.
 */
#include "CheckerOptions.h"

#include "NumberText.h"

std::string CheckerOptions::usage(const std::string& program) {
    // The default quoted for -ST repeats the initial value of service in the class; change both
    // together.
    return "Usage: " + program +
           " -i INSTANCE [-ST SERVICE] [-f FILE] [--expect-cost COST] [--expect-depots K]"
           " [--expect-final]\n"
           "       [--best RUN_OUTPUT] [--json] [-maxduration MINUTES]\n"
           "  -i INSTANCE        the instance file the solution was made for\n"
           "  -ST SERVICE        service time of every visit in minutes (default 5)\n"
           "  -f FILE            a program's output or a bare sequence ('-' or none: standard "
           "input)\n"
           "  --expect-cost C    the reported cost, compared as written\n"
           "  --expect-depots K  the reported number of routes\n"
           "  --expect-final     compare with the last \"Final solution:\" line of the input\n"
           "  --best RUN_OUTPUT  the input is a -sol file; compare with the best of that run's\n"
           "                     output (over all tries)\n"
           "  --json             write the report as one JSON object, with every route\n"
           "  -maxduration M     route-duration limit in minutes, as the run's -maxduration\n"
           "  --version          the program's name and version\n"
           "Exit status: 0 feasible and complete, 1 violations found, 2 bad input.\n";
}

bool CheckerOptions::parse(int argc, char** argv, std::string& error) {
    for (int k = 1; k < argc; k++) {
        const std::string name = argv[k];
        // Returns at once: later arguments are not examined and the test for an instance file is
        // skipped. A bad argument before this one has already failed.
        if (name == "-h" || name == "--help") {
            help = true;
            return true;
        }
        if (name == "--version") {
            version = true;
            return true;
        }
        if (name == "--expect-final" || name == "--json") {
            (name == "--json" ? json : expectFinal) = true;
            continue;
        }
        // Rejecting unknown names first lets the final else below stand for --expect-depots alone.
        // A new option with a value must be added both here and to that chain, or its value would
        // be read as a route count.
        if (name != "-i" && name != "-ST" && name != "-f" && name != "--expect-cost" &&
            name != "--expect-depots" && name != "--best" && name != "-maxduration") {
            error = "unknown option '" + name + "'";
            return false;
        }
        if (k + 1 >= argc) {
            error = "option " + name + " needs a value";
            return false;
        }
        // The value is taken whatever it looks like, so "-f -" works, and "-f --json" names a file
        // called --json. Advancing k keeps it from being read as an option.
        const std::string value = argv[++k];
        if (name == "-i") {
            instancePath = value;
        } else if (name == "--best") {
            bestOf = value;
        } else if (name == "-f") {
            inputPath = value;
        } else if (name == "-maxduration") {
            // Zero is refused because maxDuration uses it for a limit that was not given.
            if (!parseInt(value, maxDuration) || maxDuration <= 0) {
                error =
                    "-maxduration needs a positive whole number of minutes, not '" + value + "'";
                return false;
            }
        } else if (name == "-ST") {
            if (!parseDouble(value, service)) {
                error = "-ST needs a number of minutes, not '" + value + "'";
                return false;
            }
        } else if (name == "--expect-cost") {
            // The number serves only to validate the text. The text itself is stored, since the
            // comparison depends on the decimals written: "12.50" and "12.5" differ there.
            double cost = 0;
            if (!parseDouble(value, cost)) {
                error = "--expect-cost needs a number, not '" + value + "'";
                return false;
            }
            expectedCost = value;
        } else {
            int depots = 0;
            if (!parseInt(value, depots)) {
                error = "--expect-depots needs a whole number, not '" + value + "'";
                return false;
            }
            expectedDepots = depots;
        }
    }
    // An explicitly empty value for -i ends here too.
    if (instancePath.empty()) {
        error = "no instance file given (-i INSTANCE)";
        return false;
    }
    return true;
}
