#ifndef FOUNDATION_CONTROL_PROBE_H
#define FOUNDATION_CONTROL_PROBE_H

#include "CommandLine.h"
#include "Control.h"

namespace foundation_test {

// A Control built from a command line, with read access to its bookkeeping.
class ControlProbe : public Control {
  public:
    explicit ControlProbe(CommandLine& line) : Control(line.argc(), line.argv()) {}

    double best() const { return bestCost; }
    int bestDepots() const { return bestDepot; }
    double bestAt() const { return bestTime; }
    double current() const { return currentCost; }
    int currentDepots() const { return currentDepot; }
    int tryNumber() const { return nrTry; }
    void setIterations(long long count) { iterations = count; }
};

} // namespace foundation_test

#endif
