#ifndef PERIODIC_TIME_TEST_H
#define PERIODIC_TIME_TEST_H

#include "Control.h"
#include "Timer.h"

// The time test of a search's step loop, read at the first step and then at
// every STEPS-th step only, like the colony construction's guard: the steps in
// between go on untested, so the loop stops at most STEPS - 1 steps after the
// step whose test would have stopped it. Under the test clock every step is
// tested, as each test there is a sample that the run's figures count.
class PeriodicTimeTest {
  public:
    static constexpr int STEPS = 16;

    explicit PeriodicTimeTest(Control& control)
        : control_(control), stride_(Timer::isVirtual() ? 1 : STEPS) {}

    // control.timeLeft() at a tested step, true at the others. After a false
    // answer the next call tests again.
    bool timeLeft() {
        if (untested_ > 1) {
            untested_--;
            return true;
        }
        if (!control_.timeLeft())
            return false;
        untested_ = stride_;
        return true;
    }

  private:
    Control& control_;
    const int stride_; // steps from one test to the next
    int untested_ = 1; // steps until the next test, this one included
};

#endif
