#ifndef SEARCH_TEST_SUPPORT_H
#define SEARCH_TEST_SUPPORT_H

// Instances in a temporary folder of their own, starting solutions (the
// constructions and random feasible sequences) and the moves of every operator
// of the search engine, each as the engine's plan and as the sequence it should
// give, for the tests and the benchmark of the engine.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Control.h"
#include "Plan.h"
#include "Problem.h"
#include "PropertySupport.h"
#include "SearchSolution.h"
#include "Solution.h"

namespace search_test {

// A folder under the temporary directory, removed with its content.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// An instance read from a file in its own temporary folder, with a parameter
// object whose output goes there too, and one solution (which also readies
// the per-node facts the engine reads).
struct Instance {
    Instance(const std::string& text, double service);
    TempFolder folder;
    std::string file;
    std::unique_ptr<Control> control;
    std::unique_ptr<Problem> problem;
    std::unique_ptr<Solution> solution;
    const Problem& P() const { return *problem; }
};

// An instance shape of tests/property with every field given.
property::InstanceShape shape(int customers, int vehicles, int windows, int days, double multiVisit,
                              double requiredVehicle, bool asymmetric, double service);

// A random instance of the shape (tests/property) whose customers with several
// visits get wide, overlapping windows instead, so that their visits keep a
// day spacing (a spacing needs each visit able to start after the other's
// first window opens).
std::string spacedInstanceText(const property::InstanceShape& shape, std::mt19937& rng);

// The instance text with the depot's first window ending at minutes instead.
std::string withDepotClosingAt(const std::string& text, int minutes);

// The deterministic nearest-neighbour construction as a sequence, run in a
// child process because it ends the process when a customer cannot be placed;
// empty when it did.
std::vector<int> nearestSequence(Instance& instance);
// The randomized construction as a sequence (possibly incomplete).
std::vector<int> randomizedSequence(Instance& instance, int seed);
// A feasible sequence built by random insertions checked by the plain rules;
// a customer that fits nowhere, not even alone, is left out.
std::vector<int> randomFeasibleSequence(const Problem& P, std::mt19937& rng);

// The starting solutions of the tests: the deterministic construction (when it
// completes), the randomized one with the seed, and a random feasible sequence.
std::vector<std::pair<std::string, std::vector<int>>> startsFor(Instance& instance,
                                                                std::mt19937& rng, int seed);

// The text of a file of examples/ or of tests/search/fixtures.
std::string exampleText(const std::string& name);
std::string fixtureText(const std::string& name);

// The kinds of move the engine's operators make.
enum class MoveKind {
    Relocate,
    OrOpt,
    NewRoute,
    Exchange,
    TwoOptStar,
    CrossExchange,
    SwapStar,
    Remove
};
const char* nameOf(MoveKind kind);
constexpr MoveKind ALL_KINDS[] = {MoveKind::Relocate, MoveKind::OrOpt,      MoveKind::NewRoute,
                                  MoveKind::Exchange, MoveKind::TwoOptStar, MoveKind::CrossExchange,
                                  MoveKind::SwapStar, MoveKind::Remove};

// One move: the engine's plan and, built independently from the move's
// meaning, the routes it should leave (empty routes dropped, a new route last).
struct Move {
    MoveKind kind;
    search::Plan plan;
    std::vector<std::vector<int>> routes;
    std::string text; // the move in words
};

// A random move of the kind on s, or false when s has no room for one (too
// few routes or customers). The plan points into s: it is valid until s changes.
bool randomMove(const search::SearchSolution& s, MoveKind kind, std::mt19937& rng, Move& move);

// The routes of s as node lists.
std::vector<std::vector<int>> routesOf(const search::SearchSolution& s);
std::string textOf(const std::vector<int>& seq);

} // namespace search_test

#endif
