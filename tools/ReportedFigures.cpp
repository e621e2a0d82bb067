/*
 * Compares figures written by a program with those in a check result and turns each difference
 * into a violation without route, position or node set here. Both checks read result.routes, and
 * checkExpected also reads result.cost, so the recomputation must come first. Costs are compared
 * as text at the precision of the report, counts as integers.
 */
#include "ReportedFigures.h"

#include <iomanip>
#include <sstream>

#include "SolutionText.h"
#include "TextFormat.h"

namespace {

Violation figureViolation(const std::string& rule, const std::string& detail) {
    Violation v;
    v.rule = rule;
    v.detail = detail;
    return v;
}

} // namespace

void checkHeader(const SolutionText& text, int nodeCount, CheckResult& result) {
    if (!text.hasHeader)
        return;
    // Collected apart and inserted in one go, so that the node mismatch stays ahead of the depot
    // mismatch at the front of the list.
    std::vector<Violation> found;
    if (text.headerNodes != nodeCount) {
        std::ostringstream detail;
        detail << "announces " << text.headerNodes << " customers, the instance has " << nodeCount
               << " nodes";
        found.push_back(figureViolation("header", detail.str()));
    }
    if (text.headerDepots != result.routes) {
        std::ostringstream detail;
        detail << "announces " << text.headerDepots << " depots, the sequence holds "
               << result.routes << " routes";
        found.push_back(figureViolation("header", detail.str()));
    }
    result.violations.insert(result.violations.begin(), found.begin(), found.end());
}

bool costMatches(const std::string& reported, double cost) {
    const std::size_t exponent = reported.find_first_of("eE");
    // Without an exponent the position is npos and the mantissa is the whole text. For "1.25e+03"
    // it is "1.25", so 1250 is written with 2 decimals in scientific form and matches.
    const std::string mantissa = reported.substr(0, exponent);
    const std::size_t point = mantissa.find('.');
    const int decimals =
        point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    std::ostringstream text;
    if (exponent != std::string::npos)
        text << std::scientific;
    else
        text << std::fixed;
    text << std::setprecision(decimals) << cost;
    return text.str() == reported;
}

// An expected figure that is not set is skipped; mismatches go to the end of the list.
void checkExpected(const std::optional<std::string>& cost, const std::optional<int>& depots,
                   CheckResult& result) {
    if (cost && !costMatches(*cost, result.cost))
        result.violations.push_back(figureViolation(
            "expected-cost", "reported " + *cost + ", recomputed " + fixed6(result.cost)));
    if (depots && *depots != result.routes)
        result.violations.push_back(figureViolation(
            "expected-depots", "reported " + std::to_string(*depots) + ", recomputed " +
                                   std::to_string(result.routes)));
}
