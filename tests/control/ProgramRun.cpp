/*
 * run forks, starts the program with its output redirected to files, then feeds and signals it
 * from the parent, waits for its end and turns the wait status and the files into an Outcome. The
 * child is reaped once, either by the poll before a signal or by the blocking wait after the loop.
 * gridInstance builds instance text for such runs, and underAddressSanitizer answers from macros
 * fixed at compile time.
 */
#include "ProgramRun.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

#include "TestSupport.h"

namespace control_test {

namespace {

// With WNOHANG waitpid returns 0 while the child still runs; the pid comes back once, when the
// child is reaped, and status is set then.
bool ended(pid_t pid, int& status) {
    return waitpid(pid, &status, WNOHANG) == pid;
}

} // namespace

Outcome run(const std::string& program, const Launch& launch,
            const std::function<void(pid_t)>& feed) {
    const std::string outPath =
        launch.stdoutPath.empty() ? testing_support::tempPath("control-out") : launch.stdoutPath;
    const std::string errPath = testing_support::tempPath("control-err");
    std::vector<std::string> words = {testing_support::binPath(program)};
    words.insert(words.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    std::fflush(nullptr); // nothing buffered is written twice by the child
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr))
            _exit(127);
        // Set between fork and execv, the limit binds the started program and not the test
        // process.
        if (launch.addressSpace > 0) {
            const rlim_t limit = static_cast<rlim_t>(launch.addressSpace);
            const struct rlimit space = {limit, limit};
            setrlimit(RLIMIT_AS, &space);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }

    if (feed)
        feed(pid);
    int status = 0;
    bool done = false;
    for (const Signal& signal : launch.signals) {
        std::this_thread::sleep_for(std::chrono::duration<double>(signal.after));
        // Once the child is reaped its pid may be reused, so neither the kill nor the wait below
        // may follow.
        if ((done = ended(pid, status)))
            break;
        kill(pid, signal.number);
    }
    if (!done)
        waitpid(pid, &status, 0);

    Outcome outcome;
    if (WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.killedBy = WTERMSIG(status);
    if (launch.stdoutPath.empty()) {
        outcome.out = testing_support::readFile(outPath);
        std::remove(outPath.c_str());
    }
    outcome.err = testing_support::readFile(errPath);
    std::remove(errPath.c_str());
    return outcome;
}

std::string gridInstance(int customers) {
    const int R = customers + 1;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(R))));
    std::ostringstream text;
    text << R << " " << 4 << " " << 1 << "\n";
    text << "0 0 0 0 0 100000\n";
    for (int i = 1; i < R; i++)
        text << i << " 1 0 1 0 100000\n";
    for (int a = 0; a < R; a++) {
        for (int b = 0; b < R; b++) {
            const double dx = a % side - b % side, dy = a / side - b / side;
            // Distances keep one decimal: with 8 customers side is 3, node 4 lies at (1, 1) and
            // its distance to node 0 is 1.4.
            text << std::round(std::sqrt(dx * dx + dy * dy) * 10) / 10 << (b + 1 < R ? " " : "\n");
        }
    }
    text << "1000 1000 1000 1000\n";
    return text.str();
}

bool underAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

} // namespace control_test
