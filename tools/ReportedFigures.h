#ifndef REPORTED_FIGURES_H
#define REPORTED_FIGURES_H

#include <optional>
#include <string>

#include "Violation.h"

class SolutionText;

// Compares the figures a program wrote about its solution with the recomputed ones.

// The header's node count against the instance and its depot count against the
// routes of the sequence; a mismatch is added to result, before the others.
void checkHeader(const SolutionText& text, int nodeCount, CheckResult& result);

// A reported cost matches when the recomputed cost, written with as many
// decimals as the report shows (in the same notation), reads the same.
bool costMatches(const std::string& reported, double cost);

// Adds a violation for each expected figure that differs from the result.
void checkExpected(const std::optional<std::string>& cost, const std::optional<int>& depots,
                   CheckResult& result);

#endif
