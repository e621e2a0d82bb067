/*
 * Runs a function in a forked child, so that code which ends its process leaves the test process
 * alive. The child sends descriptors 1 and 2 to temporary files; the parent waits, then reads both
 * files into the result and removes them.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace foundation_test {

namespace {

// dup2 replaces the descriptor itself, so output through iostream, stdio and plain writes is
// caught alike.
void redirect(int fd, const std::string& path) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, fd);
    close(file);
}

} // namespace

testing_support::RunResult runInChild(const std::function<void()>& body) {
    const std::string outPath = testing_support::tempPath("child-out");
    const std::string errPath = testing_support::tempPath("child-err");
    // Text still buffered at the fork would be copied into the child and turn up in its captured
    // output.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        redirect(1, outPath);
        redirect(2, errPath);
        body();
        std::cout.flush();
        std::fflush(nullptr);
        // _exit skips the exit handlers and static destructors inherited from the test process,
        // and does not flush, hence the flushes before it.
        _exit(0);
    }
    testing_support::RunResult result;
    int status = 0;
    // A child ended by a signal gives -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = testing_support::readFile(outPath);
    result.err = testing_support::readFile(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return result;
}

} // namespace foundation_test
