#ifndef FOUNDATION_CHILD_PROCESS_H
#define FOUNDATION_CHILD_PROCESS_H

#include <functional>

#include "TestSupport.h"

namespace foundation_test {

// Runs body in a forked copy of the test process with standard output and
// standard error captured, for code that ends the process itself. A body that
// returns yields status 0.
testing_support::RunResult runInChild(const std::function<void()>& body);

} // namespace foundation_test

#endif
