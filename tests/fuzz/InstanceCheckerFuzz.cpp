// Fuzz target: the instance reader, then the solution checker on the instance
// it built. The input is an instance file, optionally followed by a line "--"
// and a solution text (a program's output or a bare sequence).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "CheckReport.h"
#include "FuzzSupport.h"
#include "Problem.h"
#include "ReportedFigures.h"
#include "SolutionChecker.h"
#include "SolutionText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::setUp();
    return 0;
}

namespace {

// Files whose node matrices could take more than this are left out.
constexpr double MAX_MATRIX_BYTES = 1 << 30;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find("\n--\n");
    if (fuzz_support::mayBeTooLarge(input.substr(0, cut), MAX_MATRIX_BYTES))
        return 0;
    std::istringstream instance(input.substr(0, cut));
    const std::string solution = cut == std::string::npos ? "" : input.substr(cut + 4);
    try {
        const Problem problem(instance, 10.0, "fuzz");
        SolutionText text;
        std::string error;
        if (!text.parse(solution, error))
            return 0;
        SolutionChecker checker(problem);
        CheckResult result = checker.check(text.nodes);
        checkHeader(text, problem.numberOfCustomers, result);
        std::ostringstream report;
        printReport(report, result);
    } catch (const fuzz_support::Ended&) {
        // A refused instance: the reader ended the run with its message.
    }
    return 0;
}
