#include "Timer.h"

Timer::Timer() { resetTime(); }

double Timer::cpuSeconds() {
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
