#ifndef COLONY_OUTPUT_H
#define COLONY_OUTPUT_H

// Running a colony program and picking lines out of its output, for the
// end-to-end tests of acs and mmas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace colony_test {

// Runs program (acs or mmas) on the instance with the service time and options.
inline testing_support::RunResult runColony(const std::string& program, const std::string& instance,
                                            const std::string& service,
                                            const std::vector<std::string>& options) {
    std::vector<std::string> args{"-i", instance, "-ST", service};
    args.insert(args.end(), options.begin(), options.end());
    return testing_support::runProgram(program, args);
}

// The lines of the text that start with prefix.
inline std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : testing_support::lines(text))
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    return found;
}

// From "AS Specific Parameters:" to the blank line that ends the block.
inline std::string colonyBlock(const std::string& out) {
    const std::size_t from = out.find("\nAS Specific Parameters:\n");
    const std::size_t to = out.find("\n\n", from + 1);
    return from == std::string::npos || to == std::string::npos ? std::string()
                                                                : out.substr(from + 1, to - from);
}

// Runs program with little search time and checks its "AS Specific Parameters:"
// block, found right after the common block and right before the first try.
inline void expectColonyBlock(const std::string& program, const std::string& instance,
                              const std::vector<std::string>& options, const std::string& block) {
    std::vector<std::string> all{"-t", "0.01", "-s", "1"};
    all.insert(all.end(), options.begin(), options.end());
    const testing_support::RunResult run = runColony(program, instance, "10", all);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(colonyBlock(run.out), block);
    EXPECT_NE(run.out.find("Use of Random Swap Local Search\t0\n\n\n" + block + "\nbegin try 1\n"),
              std::string::npos);
}

// The "best " lines of the two outputs (times masked) agree up to the shorter one
// and there is at least one.
inline testing::AssertionResult sameBestLines(const std::string& first, const std::string& second) {
    const auto a = linesStarting(testing_support::maskTimes(first), "best ");
    const auto b = linesStarting(testing_support::maskTimes(second), "best ");
    const std::size_t common = std::min(a.size(), b.size());
    if (common == 0)
        return testing::AssertionFailure() << "no best line";
    for (std::size_t k = 0; k < common; k++)
        if (a[k] != b[k])
            return testing::AssertionFailure() << "line " << k << ": " << a[k] << " / " << b[k];
    return testing::AssertionSuccess();
}

// A run of a colony program: instance, service time, options.
struct ColonyRunCase {
    std::string instance;
    std::string service;
    std::vector<std::string> options;
};

// Runs program twice per case: the "best " lines agree up to the shorter run.
inline void expectRepeatableBestLines(const std::string& program,
                                      const std::vector<ColonyRunCase>& cases) {
    for (const ColonyRunCase& c : cases) {
        const auto first = runColony(program, c.instance, c.service, c.options);
        const auto second = runColony(program, c.instance, c.service, c.options);
        EXPECT_TRUE(sameBestLines(first.out, second.out)) << c.instance;
    }
}

// Runs program per case; the checker finds the final solution feasible, of the
// cost and route count of the "Final solution: " line.
inline void expectCheckedFinalSolutions(const std::string& program,
                                        const std::vector<ColonyRunCase>& cases) {
    for (const ColonyRunCase& c : cases) {
        SCOPED_TRACE(c.instance + " " + c.options.back());
        const auto run = runColony(program, c.instance, c.service, c.options);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto check =
            testing_support::runChecker(c.instance, c.service, run.out, {"--expect-final"});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
}

} // namespace colony_test

#endif
