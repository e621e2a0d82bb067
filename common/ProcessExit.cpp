#include "ProcessExit.h"

#include <cstdlib>

namespace {
EndHook endHook = nullptr; // set by a harness only
}

void endProcess(int status) {
    if (endHook)
        endHook(status);
    std::exit(status);
}

void setEndHook(EndHook hook) {
    endHook = hook;
}
