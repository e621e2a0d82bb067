/*
 * Finds the best result in the output of a run with several tries and uses it to fill in expected
 * figures. Each line is matched against two label patterns, one entry is kept per try, and the
 * entries are then compared by routes and cost. The cost travels as text beside its value, so that
 * the later comparison still sees the decimals written.
 */
#include "RunBest.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "NumberText.h"

namespace {

struct Figures {
    std::string cost; // as written
    double value = 0; // its value
    int routes = 0;
};

// "best C depots K time T" or "Final solution: C Depots: K time: T".
std::optional<Figures> figuresOf(const std::string& line, const char* costLabel,
                                 const char* routesLabel) {
    // Words are read one by one, so the amount of blank space does not matter and anything after
    // the route count is ignored. Both figures must parse strictly, or the line counts as no
    // match.
    std::istringstream in(line);
    std::string depotsLabel, routes;
    std::istringstream labels(costLabel);
    for (std::string word, read; labels >> word;)
        if (!(in >> read) || read != word)
            return std::nullopt;
    Figures f;
    if (!(in >> f.cost >> depotsLabel >> routes) || depotsLabel != routesLabel ||
        !parseDouble(f.cost, f.value) || !parseInt(routes, f.routes))
        return std::nullopt;
    return f;
}

} // namespace

bool RunBest::read(const std::string& output, std::string& error) {
    std::vector<Figures> tries; // the best of each try, in order
    // True until the current try has shown a best line. That first line adds an entry and later
    // ones overwrite it; a try without one adds nothing, and a final line then leaves the earlier
    // try's entry alone.
    bool newTry = true;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, 10, "begin try ") == 0) {
            newTry = true;
        } else if (auto best = figuresOf(line, "best", "depots")) {
            if (newTry || tries.empty())
                tries.push_back(*best);
            else
                tries.back() = *best;
            newTry = false;
        } else if (auto final_ = figuresOf(line, "Final solution:", "Depots:")) {
            // The summary of the last try: its best again, with six decimals.
            if (!newTry && !tries.empty())
                tries.back() = *final_;
        }
    }
    if (tries.empty()) {
        error = "the run's output has no \"best \" line: no solution was recorded";
        return false;
    }
    // Fewer routes win before cost: 3 routes at 900 beat 4 routes at 850. The strict comparisons
    // keep the earlier try on a tie.
    const Figures* chosen = &tries.front();
    for (const Figures& f : tries)
        if (f.routes < chosen->routes || (f.routes == chosen->routes && f.value < chosen->value))
            chosen = &f;
    cost = chosen->cost;
    routes = chosen->routes;
    return true;
}

bool expectRunBest(const std::string& path, std::optional<std::string>& cost,
                   std::optional<int>& routes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty buffer sets the stream's fail bit, so an empty file ends here too.
    if (!(in && text << in.rdbuf())) {
        error = "--best: cannot read the run's output '" + path + "'";
        return false;
    }
    RunBest best;
    if (!best.read(text.str(), error)) {
        error = "--best: " + error;
        return false;
    }
    // Figures already given take precedence, each on its own: a given cost can be combined with
    // the route count of the run.
    if (!cost)
        cost = best.cost;
    if (!routes)
        routes = best.routes;
    return true;
}
