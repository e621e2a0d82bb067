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

// One visit of a route as the checker walked it.
struct VisitRecord {
    int node = 0;       // node number
    int customer = 0;   // the customer it is a visit of
    double arrival = 0; // arrival time, minutes
    double start = 0;   // service start, minutes
    int window = -1;    // index of the window used (-1: none reached)
    int day = 0;        // day of the service start, from 0
};

// One route: what it carries and how long and far it goes.
struct RouteRecord {
    int vehicle = 0;                 // the vehicle it is bound to (0: none)
    long long load = 0;              // total demand of its visits
    double duration = 0;             // back at the depot minus the departure, minutes
    double distance = 0;             // matrix entries along the route, the return included
    std::vector<VisitRecord> visits; // in route order
};

// Everything the checker found about one sequence.
struct CheckResult {
    std::vector<Violation> violations;     // in the order found
    double cost = 0;                       // recomputed cost, minutes
    double distance = 0;                   // travelled: matrix entries along all routes
    int routes = 0;                        // number of routes ("depots")
    std::vector<RouteRecord> routeRecords; // per route, in sequence order
};

#endif
