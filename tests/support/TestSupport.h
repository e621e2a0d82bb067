#ifndef TEST_SUPPORT_H
#define TEST_SUPPORT_H

#include <string>
#include <vector>

namespace testing_support {

// What a program run left behind.
struct RunResult {
    int status = -1; // exit status (-1 when it did not exit normally)
    std::string out; // standard output
    std::string err; // standard error
};

// Runs bin/<program> with the arguments (no shell involved) and collects its output.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args);
// The same with standard output sent to the given file (e.g. "/dev/full"); out stays empty.
RunResult runProgramWithStdout(const std::string& program, const std::vector<std::string>& args,
                               const std::string& stdoutPath);

// Path of a built program, an example instance or a test fixture.
std::string binPath(const std::string& program);
std::string examplePath(const std::string& name);
std::string fixturePath(const std::string& name);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
// A fresh path in this test process's temporary folder, which is removed with
// its files when the process ends (the file is not created).
std::string tempPath(const std::string& stem);

// Replaces every CPU-time figure of the progress and summary lines ("best ... time T",
// "Final solution: ... time: T", "time:T", "ACS-TIME Solution: ... Time: T") by "<t>".
std::string maskTimes(const std::string& text);

std::vector<std::string> lines(const std::string& text);
// The text without its lines that start with prefix.
std::string withoutLines(const std::string& text, const std::string& prefix);

// Runs check_solution on the instance with the solution text (a program's output or a bare
// sequence) written to a file; extra arguments such as "--expect-final" follow.
RunResult runChecker(const std::string& instance, const std::string& service,
                     const std::string& solution, const std::vector<std::string>& extra = {});

} // namespace testing_support

#endif
