#ifndef COLONY_FIXTURE_H
#define COLONY_FIXTURE_H

// Building blocks of the colony unit tests, compiled into the tests of acs and
// of mmas against each program's Control_acs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Control_acs.h"
#include "Problem.h"

namespace colony_test {

// One record of a hand-made instance: a customer with a single window.
struct Record {
    int demand;   // units per visit
    double start; // window start, minutes
    double end;   // window end, minutes
};

// Instance text with one window pair per record, vehicle-free customers of one
// visit each, the given travel times (row i: from record i) and one vehicle.
std::string instanceText(const std::vector<Record>& records,
                         const std::vector<std::vector<double>>& distances, int capacity);
// An instance of n records whose travel times are all `distance` (0 on the
// diagonal), with wide windows.
std::string uniformInstance(int n, double distance);
std::unique_ptr<Problem> makeProblem(const std::string& text, double service);

// The parameter object of the program under test for the options; its echo
// blocks go to a temporary file.
std::unique_ptr<Control_acs> makeControl(const std::vector<std::string>& options = {});

// Every test of a colony unit starts and ends with an empty colony state.
class ColonyTest : public testing::Test {
  protected:
    void TearDown() override;
};

} // namespace colony_test

#endif
