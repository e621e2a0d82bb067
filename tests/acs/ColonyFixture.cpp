#include "ColonyFixture.h"

#include <sstream>

#include "TestSupport.h"
#include "colonyState.h"

namespace colony_test {

std::string instanceText(const std::vector<Record>& records,
                         const std::vector<std::vector<double>>& distances, int capacity) {
    std::ostringstream text;
    text << records.size() << " 1 1\n";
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
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    return std::make_unique<Control_acs>(static_cast<int>(argv.size()), argv.data());
}

void ColonyTest::TearDown() {
    releaseColonyState();
}

} // namespace colony_test
