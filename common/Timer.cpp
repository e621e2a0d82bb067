#include "Timer.h"

#include <chrono>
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

// Monotonic seconds; a vDSO call, far cheaper than a CPU-time sample.
double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Margins of the CPU-time bound: the kernel's CPU accounting clock and the
// monotonic clock may drift apart (slewing is below 0.05 %), and the CPU-time
// sample is truncated to microseconds.
constexpr double DRIFT = 1e-3;
constexpr double SLACK = 1e-3;

} // namespace

Timer::Timer() {
    resetTime();
}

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
    boundCpu = 0;
    boundWall = monotonicSeconds();
}

double Timer::sampledElapsed() {
    const double elapsed = cpuSeconds() - virtual_time;
    boundCpu = elapsed;
    boundWall = monotonicSeconds();
    return elapsed;
}

double Timer::elapsedTime(const TYPE& type) {
    if (type == REAL)
        return wallSeconds() - real_time;
    return sampledElapsed();
}

bool Timer::isVirtual() {
    return testClockStep() > 0;
}

bool Timer::certainlyPast(double limit) {
    if (testClockStep() > 0)
        return false;
    const double wall = monotonicSeconds() - boundWall;
    if (boundCpu + wall * (1 + DRIFT) + SLACK < limit)
        return false;
    return !(sampledElapsed() < limit);
}

bool Timer::cpuTimeBelow(double limit) {
    if (testClockStep() == 0) {
        const double wall = monotonicSeconds() - boundWall;
        if (boundCpu + wall * (1 + DRIFT) + SLACK < limit)
            return true;
    }
    return sampledElapsed() < limit;
}
