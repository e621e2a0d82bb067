#ifndef VIOLATION_H
#define VIOLATION_H

#include <string>
#include <vector>

// One broken rule found by the checker.
struct Violation {
    std::string rule;     // short keyword: "vehicle", "capacity", "window", ...
    int route = -1;       // route number, counted from 1 (-1: not tied to a route)
    int position = -1;    // position in the sequence, the leading depot is 0 (-1: none)
    bool hasNode = false; // whether node below is part of the report
    int node = 0;         // the node at the position, or the node the rule is about
    std::string detail;   // what is wrong, in words
};

// Everything the checker found about one sequence.
struct CheckResult {
    std::vector<Violation> violations; // in the order found
    double cost = 0;                   // recomputed cost, minutes
    int routes = 0;                    // number of routes ("depots")
};

#endif
