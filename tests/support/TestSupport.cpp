/*
 * Runs the programs under test as child processes and gives the tests their files and text
 * helpers. Output is caught in files named by tempPath, read back once the child has ended and
 * then removed, while the folder holding them lasts until the test process exits. runProgram and
 * runChecker both end in runProgramWithStdout, which does the spawning and waiting. The text
 * functions prepare output for comparison, for example by masking times that change from run to
 * run.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

// POSIX leaves this declaration to the program; it hands the child the environment of the test
// process.
extern char** environ;

namespace testing_support {

std::string binPath(const std::string& program) {
    return std::string(BIN_DIR) + "/" + program;
}
std::string examplePath(const std::string& name) {
    return std::string(EXAMPLES_DIR) + "/" + name;
}
std::string fixturePath(const std::string& name) {
    return std::string(FIXTURES_DIR) + "/" + name;
}

// A file that cannot be opened gives an empty string, so callers cannot tell it from an empty
// file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

namespace {

// The folder of this test process's files: created at the first use, under
// TMPDIR (or /tmp), and removed with everything in it when the process ends
// (not when a child forked from it ends), so that two test runs at once never
// share a file and no run leaves files behind.
const std::string& runFolder() {
    // The string is allocated and never freed, so it is still there when the exit handler asks for
    // the folder.
    static const std::string* folder = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/vrptw-tests.XXXXXX";
        // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder from " + pattern);
        // Static because atexit takes a plain function, and a lambda with captures does not
        // convert to one.
        static const pid_t owner = getpid();
        std::atexit([] {
            if (getpid() == owner) {
                // The overload with an error code reports a failed removal without throwing; an
                // exception leaving an exit handler would end the process through std::terminate.
                std::error_code error;
                std::filesystem::remove_all(runFolder(), error);
            }
        });
        return new std::string(pattern);
    }();
    return *folder;
}

} // namespace

// Only makes up a name and creates no file. One counter serves all stems, so "run-out.0" may be
// followed by "run-err.1"; being atomic, it gives threads different numbers.
std::string tempPath(const std::string& stem) {
    static std::atomic<int> counter{0};
    std::ostringstream path;
    path << runFolder() << "/" << stem << "." << counter++;
    return path.str();
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args) {
    const std::string outPath = tempPath("run-out");
    RunResult result = runProgramWithStdout(program, args, outPath);
    result.out = readFile(outPath);
    std::remove(outPath.c_str());
    return result;
}

// Both streams go to files rather than pipes, so a child with much output cannot block on a full
// pipe while this process waits. The wait has no time limit.
RunResult runProgramWithStdout(const std::string& program, const std::vector<std::string>& args,
                               const std::string& outPath) {
    const std::string errPath = tempPath("run-err");
    std::vector<std::string> argvText;
    argvText.push_back(binPath(program));
    argvText.insert(argvText.end(), args.begin(), args.end());
    // These pointers lead into argvText, which must not change until the child has been spawned.
    std::vector<char*> argv;
    for (auto& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Carried out in the child only; the test's own output stays where it is.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    RunResult result;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code and is given -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.err = readFile(errPath);
    std::remove(errPath.c_str());
    return result;
}

std::string maskTimes(const std::string& text) {
    static const std::regex best(R"((best \S+ depots \S+ time )\S+)");
    static const std::regex final_(R"((Final solution: \S+ Depots: \S+ time: )\S+)");
    static const std::regex acsTime(R"((ACS-TIME Solution: \S+ Depots: \S+ Time: )\S+)");
    // The first group keeps the line break that the match consumes, so the masked text has as many
    // lines as before. "time:3.2" becomes "time:<t>" only at the start of a line.
    static const std::regex timeLine(R"((^|\n)time:\S+)");
    std::string masked = std::regex_replace(text, best, "$1<t>");
    masked = std::regex_replace(masked, final_, "$1<t>");
    masked = std::regex_replace(masked, acsTime, "$1<t>");
    masked = std::regex_replace(masked, timeLine, "$1time:<t>");
    return masked;
}

// A final line break adds no empty entry, while empty lines in between are kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        result.push_back(line);
    return result;
}

// Each kept line ends in a line break, even if the last one had none. An empty prefix matches
// every line and leaves nothing.
std::string withoutLines(const std::string& text, const std::string& prefix) {
    std::string kept;
    for (const std::string& line : lines(text))
        if (line.compare(0, prefix.size(), prefix) != 0)
            kept += line + "\n";
    return kept;
}

RunResult runChecker(const std::string& instance, const std::string& service,
                     const std::string& solution, const std::vector<std::string>& extra) {
    // The checker takes its solution as a file, so the text is written out first and removed after
    // the run has ended.
    const std::string path = tempPath("check-input");
    writeFile(path, solution);
    std::vector<std::string> args = {"-i", instance, "-ST", service, "-f", path};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult result = runProgram("check_solution", args);
    std::remove(path.c_str());
    return result;
}

} // namespace testing_support
