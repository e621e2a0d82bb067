/*
 * Turns hand-made records into instance text, parses that text into a Problem, and builds a
 * Control_acs from a synthetic command line. On top of these it runs single calls of the ants'
 * transition rules against the shared colony_state arrays. SetUp has to size the trail matrix and
 * the node arrays for N nodes before setWeights fills them and step passes them to the ant;
 * TearDown releases that state so it doesn't leak into the next test.
 */
#include "ColonyFixture.h"

#include <sstream>

#include "TestSupport.h"
#include "colonyState.h"

using colony_state::createNodeArrays;
using colony_state::createTrailMatrices;
using colony_state::eta;
using colony_state::pheromoneMatrix;
using colony_state::releaseColonyState;
using colony_state::theta;

namespace colony_test {

std::string instanceText(const std::vector<Record>& records,
                         const std::vector<std::vector<double>>& distances, int capacity) {
    std::ostringstream text;
    text << records.size() << " 1 1\n";
    // Record 0 is the depot: its fourth field is 0, while every customer gets 1. The third field,
    // 0, is the same for all records.
    for (std::size_t i = 0; i < records.size(); i++)
        text << i << " " << records[i].demand << " 0 " << (i == 0 ? 0 : 1) << " "
             << records[i].start << " " << records[i].end << "\n";
    for (const auto& row : distances) {
        for (double d : row)
            text << d << " ";
        text << "\n";
    }
    text << capacity << "\n";
    return text.str();
}

std::string uniformInstance(int n, double distance) {
    std::vector<Record> records(n, Record{1, 0, 10000});
    records[0].demand = 0;
    std::vector<std::vector<double>> d(n, std::vector<double>(n, distance));
    for (int i = 0; i < n; i++)
        d[i][i] = 0;
    // With n - 1 customers of one unit each, a capacity of n lets a single route carry everyone,
    // so load never decides a choice.
    return instanceText(records, d, n);
}

std::unique_ptr<Problem> makeProblem(const std::string& text, double service) {
    std::istringstream in(text);
    return std::make_unique<Problem>(in, service, "test instance");
}

std::unique_ptr<Control_acs> makeControl(const std::vector<std::string>& options) {
    static const std::string input = testing_support::tempPath("colony-input");
    static const std::string output = testing_support::tempPath("colony-blocks");
    testing_support::writeFile(input, uniformInstance(2, 1));
    std::vector<std::string> words{"colony_test", "-i", input, "-o", output, "-s", "1"};
    words.insert(words.end(), options.begin(), options.end());
    // The pointers refer into the strings of words, so they are taken after the last insertion;
    // growing the vector later would leave them dangling.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    return std::make_unique<Control_acs>(static_cast<int>(argv.size()), argv.data());
}

void ColonyTest::TearDown() {
    releaseColonyState();
}

void RuleTest::SetUp() {
    problem = makeProblem(uniformInstance(N, 10), 0);
    createTrailMatrices(N);
    createNodeArrays(N);
}

void RuleTest::setWeights(int source, const std::vector<double>& etas, double thetas,
                          const std::vector<double>& trail) {
    for (int j = 0; j < N; j++) {
        eta[j] = etas[j];
        theta[j] = thetas;
        pheromoneMatrix[source][j] = trail[j];
    }
}

int RuleTest::step(Ant& ant, Control_acs& control, Random& rnd, int source, std::vector<int> list,
                   bool* feasible) {
    // An empty list selects the full rule over all N nodes, otherwise the candidates are limited
    // to the list.
    if (list.empty())
        return ant.solutionStep(1, source, &rnd, control, problem.get(), pheromoneMatrix, nullptr,
                                N, eta, theta, feasible);
    return ant.solutionStepNN(1, source, &rnd, control, problem.get(), pheromoneMatrix, list.data(),
                              static_cast<int>(list.size()), eta, theta, feasible);
}

} // namespace colony_test

namespace colony_test {

void RuleTest::expectChoice(const RuleCase& c, int draws) {
    SCOPED_TRACE(c.name);
    auto control = makeControl(c.options);
    Random rnd(c.seed);
    Ant ant(&rnd, *control, problem.get());
    setWeights(0, c.eta, 1, c.trail);
    // A std::vector<bool> has no bool array to point at, so the flags are copied into one for
    // step.
    bool feasible[N];
    for (int j = 0; j < N; j++) {
        feasible[j] = c.feasible[j];
        ant.customer_served[j] = c.served[j];
    }
    EXPECT_EQ(step(ant, *control, rnd, 0, c.list, feasible), c.expected);
    EXPECT_TRUE(ant.customer_served[0]) << "the source is marked as left";
    // A second stream with the same seed, advanced by draws, must yield the same next number as
    // the used one. Draws taken while constructing the ant would count too.
    Random reference(c.seed);
    for (int k = 0; k < draws; k++)
        reference.next();
    EXPECT_EQ(rnd.next(), reference.next()) << "draws per call: " << draws;
}

} // namespace colony_test
