#ifndef CONTROL_PROGRAM_RUN_H
#define CONTROL_PROGRAM_RUN_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Running a built program under conditions the plain runner does not set up: a
// memory limit, signals sent while it runs, an instance fed through a pipe.
namespace control_test {

struct Signal {
    double after; // seconds after the start (after the previous signal for later ones)
    int number;   // SIGTERM, SIGINT, ...
};

struct Launch {
    std::vector<std::string> args; // the arguments after the program name
    std::string stdoutPath;        // standard output goes there ("" : captured in out)
    long long addressSpace = 0;    // a limit of the address space in bytes (0: none)
    std::vector<Signal> signals;   // sent in order while the program runs
};

struct Outcome {
    int status = -1;  // exit status, -1 when a signal ended the program
    int killedBy = 0; // the signal that ended it, 0 when it exited
    std::string out;  // standard output (when captured)
    std::string err;  // standard error
};

// Starts bin/<program>; before each signal waits its delay, and stops sending
// once the program has ended. feed, when given, runs in the test process after
// the start with the program's process id (for example to write into a pipe
// the program reads, and to signal it on the way).
Outcome run(const std::string& program, const Launch& launch,
            const std::function<void(pid_t)>& feed = nullptr);

// A solvable instance of the given number of customers on a grid, one visit
// each, with wide windows; its text is large when customers is (R x R distances).
std::string gridInstance(int customers);

// True under AddressSanitizer (which reserves far more address space than a
// limit for a plain build leaves).
bool underAddressSanitizer();

} // namespace control_test

#endif
