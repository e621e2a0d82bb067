#ifndef CHECK_REPORT_H
#define CHECK_REPORT_H

#include <ostream>

#include "Violation.h"

// Writes one line per violation, then "cost: ", "distance: ", "depots: " and the
// verdict ("feasible", or "rejected: N violation(s)").
void printReport(std::ostream& os, const CheckResult& result);

// The same as one JSON object: verdict, violations, cost, distance, depots and
// the routes with their visits.
void printJson(std::ostream& os, const CheckResult& result);

#endif
