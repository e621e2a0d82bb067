#ifndef TIMER_H
#define TIMER_H

#include <sys/resource.h>
#include <sys/time.h>

// Stopwatch on the process's CPU clock (user plus system time) and on the wall clock.
//
// With TEST_CPU_CLOCK_STEP=S (S > 0 seconds) in the environment the CPU clock is
// virtual: the k-th CPU-time sample the process takes reads k * S, so that a
// run's whole output, CPU-time figures included, repeats exactly.
class Timer {
  public:
    enum TYPE { REAL = 0, VIRTUAL = 1 };

    Timer();
    // Takes fresh samples of both clocks and makes them the new zero points.
    void resetTime();
    // Seconds since the last reset: wall clock for REAL, CPU time for VIRTUAL.
    double elapsedTime(const TYPE& type);
    // Whether elapsedTime(VIRTUAL) would now be below limit. The CPU clock is
    // read only when the answer is in doubt: the process's CPU time cannot grow
    // faster than the wall clock, so a cheap monotonic reading bounds it. Under
    // the test clock every call is a sample, as elapsedTime's.
    bool cpuTimeBelow(double limit);
    // Whether elapsedTime(VIRTUAL) is now at least limit, for a guard inside a
    // search: false without a CPU-time sample while the monotonic bound keeps
    // it below limit, and always false under the test clock (a guard there
    // would take samples and move the run's figures).
    bool certainlyPast(double limit);
    // Whether the CPU clock is the test clock (TEST_CPU_CLOCK_STEP).
    static bool isVirtual();

  private:
    struct rusage res;   // last CPU-time sample of this process
    struct timeval tp;   // last wall-clock sample
    double virtual_time; // CPU seconds at the last reset
    double real_time;    // wall-clock seconds at the last reset
    double boundCpu;     // CPU seconds since the reset at the last CPU-time sample
    double boundWall;    // monotonic seconds at that sample

    double cpuSeconds();  // takes a CPU-time sample and returns it in seconds
    double wallSeconds(); // takes a wall-clock sample and returns it in seconds
    // Elapsed CPU seconds from a fresh sample, remembered as the base of the bound.
    double sampledElapsed();
};

#endif
