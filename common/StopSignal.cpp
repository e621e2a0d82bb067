#include "StopSignal.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t received = 0; // the first stop signal, 0 before one arrives

// Only async-signal-safe work: record the first signal; on a second one restore
// the default action and raise the signal again, which ends the process as
// soon as the handler returns.
extern "C" void onStopSignal(int signal) {
    if (received != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    received = signal;
}

} // namespace

void installStopHandlers() {
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes resume, so a signal never fails a stream.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGUSR1})
        sigaction(signal, &action, nullptr);
    // A file-size limit (ulimit -f) then fails the write that passes it, which
    // the run reports like any failed write, instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

int stopSignal() {
    return received;
}

void clearStopSignal() {
    received = 0;
}

const char* stopSignalName(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGUSR1:
        return "SIGUSR1";
    default:
        return "a signal";
    }
}
