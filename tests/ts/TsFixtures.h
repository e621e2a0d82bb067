#ifndef TS_FIXTURES_H
#define TS_FIXTURES_H

#include <memory>
#include <string>
#include <vector>

#include "ControlTS.h"
#include "Problem.h"
#include "Solution.h"

namespace ts_testing {

// A Control_ts built from options (the input file and an output file are added),
// with its output file for inspection.
struct Parameters {
    std::string outPath; // where the control writes its blocks and reports
    std::unique_ptr<Control_ts> control;
    std::string output() const; // everything written so far
    std::vector<std::string> bestLines() const;
};
Parameters makeParameters(const std::string& instance, std::vector<std::string> options);

// The instance of a fixture file read with service time 0; kept for the whole
// test program.
Problem& fixtureProblem(const std::string& name);

// Fills solution with the given sequence (depot entries as 0) as the
// constructions would, and sets inserted to the number of nodes placed.
void setSequence(Solution& solution, const std::vector<int>& sequence);

std::vector<int> sequenceOf(const Solution& solution);

} // namespace ts_testing

#endif
