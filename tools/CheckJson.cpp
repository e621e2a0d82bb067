// The checker's report as one JSON object.
#include <cmath>
#include <cstdio>

#include "CheckReport.h"
#include "TextFormat.h"

namespace {

// Returns text as a JSON string literal, surrounding quotes included, so callers add none of their
// own. An empty text gives a pair of quotes.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            // Bytes from 0x80 up also end here unchanged; without the cast to unsigned char, a
            // signed char would make them negative and send them to the escape branch.
            out += c;
        }
    }
    return out + "\"";
}

// Six decimals, as the programs write their figures; JSON has no infinities.
std::string number(double value) {
    return std::isfinite(value) ? fixed6(value) : "null";
}

void printViolation(std::ostream& os, const Violation& v) {
    os << "{\"rule\": " << quoted(v.rule);
    // A negative route or position means there is none, and its key is left out.
    if (v.route >= 0)
        os << ", \"route\": " << v.route;
    if (v.position >= 0)
        os << ", \"position\": " << v.position;
    // The node needs its own flag because a "range" violation carries the offending number itself,
    // which may be negative.
    if (v.hasNode)
        os << ", \"node\": " << v.node;
    os << ", \"detail\": " << quoted(v.detail) << "}";
}

void printRoute(std::ostream& os, const RouteRecord& route) {
    os << "{\"vehicle\": " << route.vehicle << ", \"load\": " << route.load
       << ", \"duration\": " << number(route.duration)
       << ", \"distance\": " << number(route.distance) << ",\n     \"visits\": [";
    const char* separator = "";
    for (const VisitRecord& v : route.visits) {
        // A window of -1 marks a visit whose arrival reached no window; its start then equals its
        // arrival.
        os << separator << "{\"node\": " << v.node << ", \"customer\": " << v.customer
           << ", \"arrival\": " << number(v.arrival) << ", \"start\": " << number(v.start)
           << ", \"window\": " << v.window << ", \"day\": " << v.day << "}";
        separator = ",\n      ";
    }
    os << "]}";
}

} // namespace

void printJson(std::ostream& os, const CheckResult& result) {
    os << "{\"verdict\": " << (result.violations.empty() ? "\"feasible\"" : "\"rejected\"")
       << ",\n \"violations\": [";
    const char* separator = "";
    for (const Violation& v : result.violations) {
        os << separator;
        printViolation(os, v);
        separator = ",\n  ";
    }
    os << "],\n \"cost\": " << number(result.cost)
       << ",\n \"distance\": " << number(result.distance) << ",\n \"depots\": " << result.routes
       << ",\n \"routes\": [";
    // Back to empty, or the routes array would open with the comma left over from the violations.
    separator = "";
    for (const RouteRecord& route : result.routeRecords) {
        os << separator;
        printRoute(os, route);
        separator = ",\n  ";
    }
    os << "]}" << std::endl;
}
