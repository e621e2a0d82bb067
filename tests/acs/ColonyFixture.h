#ifndef COLONY_FIXTURE_H
#define COLONY_FIXTURE_H

// Building blocks of the colony unit tests, compiled into the tests of acs and
// of mmas against each program's Control_acs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Ant.h"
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

// One call of a transition rule from the depot and the node it must choose.
struct RuleCase {
    const char* name;
    std::vector<std::string> options; // of the parameter object
    int seed;                         // of the random stream
    std::vector<double> eta;          // per node
    std::vector<double> trail;        // row of the source, node 0
    std::vector<bool> feasible;       // per node
    std::vector<bool> served;         // per node, before the call
    std::vector<int> list;            // candidate list; empty: the full rule
    int expected;                     // node chosen, or -1
};

// Tests of a transition rule on five nodes of equal travel times.
class RuleTest : public ColonyTest {
  protected:
    static constexpr int N = 5; // depot and four customers

    // Runs the case (theta 1 everywhere) and checks the choice, the source
    // marked as left and the number of draws taken from the stream.
    void expectChoice(const RuleCase& c, int draws);

    void SetUp() override;
    // Sets eta, theta and the trail row of source for every node.
    void setWeights(int source, const std::vector<double>& etas, double thetas,
                    const std::vector<double>& trail);
    // One call of the full rule (empty list) or of the list rule from source.
    int step(Ant& ant, Control_acs& control, Random& rnd, int source, std::vector<int> list,
             bool* feasible);

    std::unique_ptr<Problem> problem;
};

} // namespace colony_test

#endif
