#ifndef TESTING_SUPPORT_TIME_LIMIT_H
#define TESTING_SUPPORT_TIME_LIMIT_H

#include "Control.h"

namespace testing_support {

// Sets the time limit of a parameter object after its construction: the
// command line refuses a limit that is not positive, and the tests of a try
// whose time is already up need one.
inline void setTimeLimit(Control& control, double seconds) {
    struct Access : Control {
        static double Control::*limit() { return &Access::timeLimit; }
    };
    control.*(Access::limit()) = seconds;
}

} // namespace testing_support

#endif
