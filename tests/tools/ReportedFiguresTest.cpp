// A reported cost is compared in the notation and with the decimals it was written in.
#include <gtest/gtest.h>

#include "ReportedFigures.h"

namespace {

struct CostCase {
    const char* reported;
    double cost;
    bool matches;
};

const CostCase CASES[] = {
    {"3533.944483", 3533.944483, true}, // fixed, six decimals
    {"3533.944484", 3533.944483, false},
    {"3533.94", 3533.944483, true}, // general format, six significant digits
    {"3533.95", 3533.944483, false},
    {"3534", 3533.944483, true},       // no decimals
    {"1.23457e+06", 1234567.25, true}, // general format switched to scientific
    {"1.23456e+06", 1234567.25, false},
    {"81.5", 81.5, true},
};

TEST(ToolsReportedFigures, CostMatchesAtTheReportedPrecision) {
    for (const CostCase& c : CASES)
        EXPECT_EQ(costMatches(c.reported, c.cost), c.matches) << c.reported << " vs " << c.cost;
}

} // namespace
