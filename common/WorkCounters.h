#ifndef WORK_COUNTERS_H
#define WORK_COUNTERS_H

class Control;

// Counts of the work a run does, for users and benchmarks. The searches add to
// them; with "-v 1" the programs write, at the end of each try, the counts of
// that try on standard error:
// "stats: try T iterations I constructions C steps S evaluations E cpu X".
struct WorkCounters {
    long long constructions =
        0;               // solutions built: ants' constructions, ts's constructions, nearest's one
    long long steps = 0; // tabu steps that drew their first number
    long long evaluations = 0; // swap evaluations (ComputeCostSwap calls)
};

extern WorkCounters work; // counts of the whole run so far

// Marks the start of a try: its counts and CPU seconds start from here.
void beginTryCounts(const Control& control);
// With "-v" at 1 or more, writes the statistics line of the try begun last.
// iterations is the run's iteration counter now.
void writeTryCounts(const Control& control, long long iterations);

#endif
