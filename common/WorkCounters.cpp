#include "WorkCounters.h"

#include <sys/resource.h>

#include <iostream>

#include "Control.h"

WorkCounters work;

namespace {

// Where the current try started.
struct TryStart {
    int number = 0;           // the try's number, from 1
    long long iterations = 0; // iteration counter at its start
    WorkCounters counts;      // counts at its start
    double cpu = 0;           // process CPU seconds at its start
};
TryStart tryStart;

// The process's CPU seconds, read directly: the run's own clock (and the test
// clock's sample count) is not touched by the statistics.
double processCpuSeconds() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1.0e-6;
}

bool verbose(const Control& control) {
    return control.parameterExists("-v") && control.getIntParameter("-v") >= 1;
}

} // namespace

void beginTryCounts(const Control& control) {
    tryStart.number++;
    tryStart.iterations = control.getIterations();
    tryStart.counts = work;
    tryStart.cpu = processCpuSeconds();
}

void writeTryCounts(const Control& control, long long iterations) {
    if (!verbose(control))
        return;
    std::cerr << "stats: try " << tryStart.number << " iterations "
              << iterations - tryStart.iterations << " constructions "
              << work.constructions - tryStart.counts.constructions << " steps "
              << work.steps - tryStart.counts.steps << " evaluations "
              << work.evaluations - tryStart.counts.evaluations << " cpu "
              << processCpuSeconds() - tryStart.cpu << std::endl;
}
