// Fuzz target: a program's parameter object built from a fuzzed command line
// (arguments separated by newlines), with no instance read and no search. The
// values of "-i", "-o" and "-sol" are replaced by /dev/null, so that the target
// never reads or writes a file the fuzzer names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"

#if defined(FUZZ_ACS) || defined(FUZZ_MMAS)
#include "Control_acs.h"
using Parameters = Control_acs;
#elif defined(FUZZ_TS)
#include "ControlTS.h"
using Parameters = Control_ts;
#else
#include "Control.h"
using Parameters = Control;
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words = {"program"};
    std::string word;
    for (std::size_t k = 0; k < size; k++) {
        const char c = static_cast<char>(data[k]);
        if (c == '\n') {
            words.push_back(word);
            word.clear();
        } else if (c != '\0') {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    for (std::size_t k = 1; k + 1 < words.size(); k += 2)
        if (words[k] == "-i" || words[k] == "-o" || words[k] == "-sol")
            words[k + 1] = "/dev/null";

    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    try {
        Parameters parameters(static_cast<int>(words.size()), argv.data());
        volatile double sink = parameters.getTimeLimit() + parameters.getService() +
                               parameters.getSeed() + parameters.getNumberOfTries();
        (void)sink;
    } catch (const fuzz_support::Ended&) {
        // A refused command line, or the help or version.
    }
    std::cout.clear();
    return 0;
}
