// The help of one program (compiled once per program): the usage line, every
// option the program reads with the default its parameter object really takes,
// and the version.
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"

#if defined(HELP_ACS) || defined(HELP_MMAS)
#include "Control_acs.h"
using Parameters = Control_acs;
#elif defined(HELP_TS)
#include "ControlTS.h"
using Parameters = Control_ts;
#elif defined(HELP_ILS)
#include "ControlILS.h"
using Parameters = Control_ils;
#else
#include "Control.h"
using Parameters = Control;
#endif

namespace {

using testing_support::binPath;
using testing_support::fixturePath;
using testing_support::runProgram;
using testing_support::tempPath;

// Default stream formatting keeps six significant digits, so 1000000.0 becomes "1e+06". Defaults
// are compared as strings, so the help has to show numbers in this same form.
template <typename T> std::string text(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Option name -> the default the help gives for it.
std::map<std::string, std::string> helpDefaults(const std::string& help) {
    std::map<std::string, std::string> defaults;
    std::istringstream in(help);
    std::string line;
    const std::string mark = "(default: ";
    while (std::getline(in, line)) {
        // The last mark on the line counts, in case the description contains the same words
        // earlier.
        const std::size_t at = line.rfind(mark);
        // An option line starts with two blanks and a dash. Lines without a default are left out
        // of the map, so an option that codeDefaults lists must have one in the help.
        if (line.rfind("  -", 0) != 0 || at == std::string::npos)
            continue;
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        // The final 1 drops the closing parenthesis, which must therefore end the line. In "  -t
        // Seconds (default: 10)" the mark starts at 13 and is 10 long, the line has 26 characters,
        // and 26 - 13 - 10 - 1 = 2 leaves "10".
        defaults[name] = line.substr(at + mark.size(), line.size() - at - mark.size() - 1);
    }
    return defaults;
}

// Option name -> the default the parameter object takes when the option is absent.
std::map<std::string, std::string> codeDefaults(const Parameters& p) {
    // Fixed texts stand for defaults that are described in words. For "-maxduration" a value of 0
    // means that the limit is derived from the instance, so the help describes the rule instead of
    // printing 0.
    std::map<std::string, std::string> d = {
        {"-i", "none, required"},
        {"-o", "standard output"},
        {"-s", "the current time in seconds"}, // tested with the seed itself elsewhere
        {"-sol", "none"},
        {"-maxduration", p.getMaxDuration() == 0 ? "twice the largest travel time, at least 600"
                                                 : text(p.getMaxDuration())},
        {"-v", "0"}, // no statistics line unless -v is given
        {"-n", text(p.getNumberOfTries())},
        {"-r", text(p.getRandom())},
        {"-ST", text(p.getService())},
        {"-ls", text(p.getLs())},
        {"-t", text(p.getTimeLimit())},
        {"-c1", text(p.getC1())},
        {"-c2", text(p.getC2())},
        {"-c3", text(p.getC3())},
        {"-cc1", text(p.getCC1())},
        {"-cc2", text(p.getCC2())},
        {"-cc3", text(p.getCC3())},
    };
#ifndef CONTROL_WITHOUT_DEPOTS
    d["-d"] = text(p.getDepots());
#endif
#if defined(HELP_ACS) || defined(HELP_MMAS)
    d["-colonysize"] = text(p.getCOLONYSIZE());
    d["-tau0"] = text(p.getTAU0());
    d["-NN"] = text(p.getNN());
    d["-rho"] = text(p.getRHO());
    d["-psi"] = text(p.getPSI());
    d["-Q"] = text(p.getQ());
    d["-L"] = text(p.getLOCAL());
    d["-alpha"] = text(p.getALPHA());
    d["-nu"] = text(p.getNU());
    d["-beta"] = text(p.getBETA());
#endif
#ifdef HELP_ACS
    d["-expl"] = text(p.getEXPL());
#endif
#ifdef HELP_TS
    d["-pnt"] = text(p.getPNT());
    d["-pt"] = text(p.getPT());
    d["-p1"] = text(p.getP1());
#endif
#if defined(HELP_ACS) || defined(HELP_MMAS) || defined(HELP_TS)
    d["-lsx"] = text(p.getLSX());
    d["-lsk"] = text(p.getLSK());
#endif
#ifdef HELP_ILS
    // The ILS program reads its "-lsk" from a different getter than the others, so this block must
    // not be merged with the one above.
    d["-init"] = text(p.getStart());
    d["-lsk"] = text(p.getNeighbours());
    d["-elim"] = text(p.getEliminationShare());
    d["-ruin"] = text(p.getRuin());
    d["-accept"] = text(p.getAcceptance());
    d["-steps"] = text(p.getPoolSteps());
    d["-shake"] = text(p.getShake());
    d["-eject"] = text(p.getEjectMax());
#endif
    return d;
}

// The usage line repeats the path the program was started with, so the expected text is built with
// binPath.
const std::string USAGE_START = "Usage:\n" + binPath(PROGRAM) + " -i InputFile [-o OutputFile]";

TEST(Help, ListsEveryOptionReadWithTheDefaultTheCodeTakes) {
    const auto help = runProgram(PROGRAM, {"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind(USAGE_START, 0), 0u) << help.out;

    const std::string output = tempPath("help-block");
    // Only "-i" and "-o" are given, so the other options fall back to their defaults. The strings
    // are not const because argv needs writable characters, and they must outlive the parameter
    // object's construction.
    std::string words[] = {PROGRAM, "-i", fixturePath("foundation/expansion.txt"), "-o", output};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(),
                    words[3].data(), words[4].data(), nullptr};
    {
        // The inner block ends the object's life before its output file is removed.
        const Parameters parameters(5, argv);
        // The maps must match in both directions: an option in the help but not in codeDefaults
        // fails the test just like one the help forgets. A new option needs an entry in both.
        EXPECT_EQ(helpDefaults(help.out), codeDefaults(parameters));
    }
    std::remove(output.c_str());
}

TEST(Help, AnswersShortAndLongFormAnywhereWithoutRunning) {
    const auto full = runProgram(PROGRAM, {"--help"});
    // Help must win over a missing instance file, over "-t" when it stands where that option's
    // value belongs, and over a final "-s" without a value.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-h"}, {"-i", "missing.txt", "-h"}, {"-t", "--help", "-s"}}) {
        const auto run = runProgram(PROGRAM, args);
        EXPECT_EQ(run.status, 0) << args.size();
        EXPECT_EQ(run.out, full.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(Help, VersionNamesTheProgramAndTheProjectVersion) {
    const auto run = runProgram(PROGRAM, {"--version"});
    EXPECT_EQ(run.status, 0);
    // Name and version come from build definitions, so a new version number needs no change here.
    EXPECT_EQ(run.out, std::string(PROGRAM) + " " + PROJECT_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

} // namespace
