#ifndef PROCESS_EXIT_H
#define PROCESS_EXIT_H

// Where the run control and the instance reader end the process: std::exit,
// unless a harness that must survive the ending (the fuzz targets) has set a
// hook. The hook must not return; it leaves by an exception.
[[noreturn]] void endProcess(int status);

using EndHook = void (*)(int status);
void setEndHook(EndHook hook);

#endif
