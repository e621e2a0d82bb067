#ifndef STOP_SIGNAL_H
#define STOP_SIGNAL_H

// Ending a run early on SIGTERM, SIGINT or SIGUSR1 (Ctrl-C, a scheduler's time
// limit or its warning ahead of it). The first such signal only records its
// number; the run control reads it at its next time test, so that the search
// stops and the results found so far are written as at the end of a normal
// run. A second signal ends the process at once.

// Installs the handler for the three signals (again on every call; harmless),
// and ignores SIGXFSZ, so that a write past a file-size limit fails instead.
void installStopHandlers();

// The signal that asked the run to stop, or 0.
int stopSignal();

// Forgets a signal received, for a harness that runs many runs in one process
// (the fuzz targets).
void clearStopSignal();

// "SIGTERM", "SIGINT" or "SIGUSR1" ("a signal" for any other).
const char* stopSignalName(int signal);

#endif
