#ifndef CHECK_REPORT_H
#define CHECK_REPORT_H

#include <ostream>

#include "Violation.h"

// Writes one line per violation, then "cost: ", "depots: " and the verdict
// ("feasible", or "rejected: N violation(s)").
void printReport(std::ostream& os, const CheckResult& result);

#endif
