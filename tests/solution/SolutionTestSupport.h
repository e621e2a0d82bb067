#ifndef SOLUTION_TEST_SUPPORT_H
#define SOLUTION_TEST_SUPPORT_H

#include <memory>
#include <string>
#include <vector>

#include "Control.h"
#include "Problem.h"
#include "Random.h"
#include "Solution.h"

namespace solution_test {

// A parameter object built from a command line ("-i" and "-o" added), whose
// reports go to a temporary file, with one try begun.
class TestRun {
  public:
    explicit TestRun(const std::vector<std::string>& options = {});
    ~TestRun();
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;

    Control& control() { return *control_; }
    // One "best" line as reported: its cost and its route count.
    struct Best {
        double cost;
        int routes;
    };
    std::vector<Best> bests();

  private:
    std::string outPath_;              // the "-o" file
    std::unique_ptr<Control> control_; // the parameter object under test
};

// The instance of tests/fixtures/solution/<name>, or of another path, with the
// given service time. It stays alive to the end of the test program.
Problem& fixtureProblem(const std::string& name, double service);
Problem& fileProblem(const std::string& path, double service);

// Rebuilds sol from the sequence seq (position 0 included) through the
// construction's calling order: a feasibility test and a cost update per
// customer, a route close per depot entry. Fails the test when a customer is
// refused. inserted is set to the customers placed plus one; no implicit return
// is added.
void appendSequence(Solution& sol, const std::vector<int>& seq);
// appendSequence, then the implicit last return, as a construction ends.
void buildComplete(Solution& sol, const std::vector<int>& seq);

// The sequence positions 0 .. inserted + noDepots - 1 of sol.
std::vector<int> sequenceOf(const Solution& sol);

// A plain evaluation of a sequence from scratch, route by route, independent
// of Solution: each route's return time minus its departure, and every rule a
// route must keep (vehicle, capacity, windows, duration, day spacing).
struct Evaluation {
    double cost = 0;                     // summed route times, minutes
    int routes = 0;                      // number of routes
    std::vector<std::string> violations; // one text per broken rule
};
Evaluation evaluate(const Problem& P, const std::vector<int>& seq);
// seq with positions i - 1 and i exchanged and the route this empties removed.
std::vector<int> exchanged(std::vector<int> seq, int i);

// A test name made of the words of a case description ("a b-c" -> "ABC").
std::string caseName(const std::string& what);

// How many numbers were drawn from used, a stream started with seed.
int drawsTaken(const Random& used, int seed);

} // namespace solution_test

#endif
