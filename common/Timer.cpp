#include "Timer.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

// The step of the virtual CPU clock, or 0 for the real one. Read once per process.
double testClockStep() {
    static const double step = [] {
        const char* text = std::getenv("TEST_CPU_CLOCK_STEP");
        if (!text)
            return 0.0;
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        if (end == text || *end != '\0' || !(value > 0) || !std::isfinite(value)) {
            std::cerr << "Warning: TEST_CPU_CLOCK_STEP '" << text
                      << "' is not a positive number of seconds; using the real CPU clock"
                      << std::endl;
            return 0.0;
        }
        return value;
    }();
    return step;
}

long long virtualSamples = 0; // CPU-time samples taken by the process under the test clock

} // namespace

Timer::Timer() { resetTime(); }

double Timer::cpuSeconds() {
    const double step = testClockStep();
    if (step > 0)
        return static_cast<double>(++virtualSamples) * step;
    getrusage(RUSAGE_SELF, &res);
    return res.ru_stime.tv_sec + res.ru_utime.tv_sec + res.ru_utime.tv_usec * 1.0e-6 +
           res.ru_stime.tv_usec * 1.0e-6;
}

double Timer::wallSeconds() {
    gettimeofday(&tp, nullptr);
    return tp.tv_sec + tp.tv_usec * 1.0e-6;
}

void Timer::resetTime() {
    virtual_time = cpuSeconds();
    real_time = wallSeconds();
}

double Timer::elapsedTime(const TYPE& type) {
    if (type == REAL)
        return wallSeconds() - real_time;
    return cpuSeconds() - virtual_time;
}
