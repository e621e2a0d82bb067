#ifndef CONTROL_H
#define CONTROL_H

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "Options.h"
#include "Timer.h"

class Problem;

// True when path names the file that standard output writes to (for example
// "/dev/stdout", or the file that standard output is redirected to).
bool namesStandardOutput(const std::string& path);

// Run control: the command-line parameter table with the common options, the
// input and output streams, and the bookkeeping of tries (CPU clock, best
// solution of the try, progress lines).
class Control {
  public:
    // Parses the command line, opens the input stream and writes the
    // "Parameter-settings:" block. "-h"/"--help" and "--version" anywhere print
    // the help or the version and end the process with status 0. A malformed
    // command line, or a value no run can use, ends it with status 1; an output
    // file that is the input file ends it with status 2. Unknown option names
    // and values that do not read as written draw one warning each on
    // standard error. program names the program and its own options (a
    // derived parameter class passes its table); the short form is a program
    // with the common options only.
    Control(int argc, char** argv, const ProgramOptions& program);
    Control(int argc, char** argv);
    Control();
    ~Control();

    // Called once the instance has been read: opens (and truncates) the "-o"
    // file, or takes standard output when "-o" names the same file, and writes
    // the parameter blocks kept until then. Until this call nothing reaches a
    // "-o" file, so a run that cannot start leaves an existing file alone.
    void startOutput();

    // Tests of an instance just read, made before the output is started: the
    // service time against the planning horizon, then the check a program has
    // set (its memory need). A failed test ends the process with a message.
    using InstanceCheck = void (*)(const Control& control, const Problem& problem);
    void setInstanceCheck(InstanceCheck check) { instanceCheck_ = check; }
    void checkInstance(const Problem& problem) const;
    // The "-maxduration" value, or 0 without one.
    int getMaxDuration() const { return intOption("-maxduration"); }

    bool parameterExists(std::string paramName) const;
    // The value converted like atoi, saturated at the int limits; 0 if absent.
    int getIntParameter(std::string paramName) const;
    // The value converted like atof, saturated at the double limits; 0.0 if absent.
    double getDoubleParameter(std::string paramName) const;
    // The stored text; empty for a name that is not in the table.
    std::string getStringParameter(std::string paramName) const;

    int getSeed() const { return seed; }
    std::istream& getInputStream() { return *is; }
    std::ostream& getOutputStream() { return *os; }
    int getNumberOfTries() const { return maxTry; }
    double getTimeLimit() const { return timeLimit; }
    double getC1() const { return c1; }
    double getC2() const { return c2; }
    double getC3() const { return c3; }
    double getCC1() const { return cc1; }
    double getCC2() const { return cc2; }
    double getCC3() const { return cc3; }
#ifndef CONTROL_WITHOUT_DEPOTS
    int getDepots() const {
        return depots;
    }
#endif
    double getService() const {
        return service;
    }
    int getLs() const {
        return ls;
    }
    int getRandom() const {
        return random;
    }
    // The "-i" value as typed (empty without one).
    std::string getInputFileName() const {
        return getStringParameter("-i");
    }

    void resetTime();
    double getTime();
    // False once the time of the try is up, or once the run has been asked to
    // stop (a stop signal, or an output that can no longer be written).
    bool timeLeft();
    // True once the run has been asked to stop or the time of the try has
    // certainly passed. Cheap enough for inner loops: no CPU-time sample is
    // taken unless a monotonic-clock bound says the limit may have passed, and
    // never under the test clock (so that no output moves there).
    bool pastTimeLimit();
    bool triesLeft() const;
    bool stopRequested() const;
    void incrementIterations();
    long long getIterations() const;

    void beginTry();
    void setCurrentCost(double cost, int depots);
    // A program whose one report must count whatever the time limit (nearest's
    // single construction) calls this first.
    void keepLateReports() {
        lateReports_ = true;
    }
    // Whether the current try has recorded a solution.
    bool hasSolution() const {
        return nrTry > 0 && bestDepot != 2147483647;
    }
    // The try summary; without a solution a single line saying so.
    void endTry();

    // Flushes the output stream and returns the exit status of the run: 0; 2
    // after a message on standard error when writing the output failed or the
    // run found no solution; 128 + the signal number, after a line naming it,
    // when a stop signal ended the run early.
    int finish();

  protected:
    std::map<std::string, std::string> parameters; // option name (with dash) -> value, as typed
    Timer timer;                                   // CPU clock of the current try
    double bestCost;                               // cost of the best solution of the try
    int bestDepot;                                 // depot entries (routes - 1) of that solution
    double bestTime;                               // CPU seconds into the try when it was reported
    double service;                                // service time of every visit, minutes ("-ST")
    double currentCost;                            // cost last reported within the time limit
    int ls;                                        // attempts of the random swap search ("-ls")
    int currentDepot;     // depot entries last reported within the time limit
    int seed;             // seed of the random stream ("-s")
    double timeLimit;     // CPU seconds allowed per try ("-t")
    long long iterations; // iterations of the solver loops, counted across tries
    int nrTry;            // number of the current try, from 1
    int maxTry;           // number of tries ("-n")
    int random;           // 1 selects the random swap search in the colony programs ("-r")
    double c1, c2, c3;    // coefficients of the deterministic nearest-neighbour rule
    double cc1, cc2, cc3; // coefficients of the randomized nearest-neighbour rule
#ifndef CONTROL_WITHOUT_DEPOTS
    int depots; // number of depots ("-d"); stored only
#endif
    std::ostream* os; // where every report goes: the "-o" file or standard output
    std::istream* is; // the instance file

    // The out-of-memory message, for a parameter class whose options drive the
    // memory a run takes.
    static void setOutOfMemoryMessage(const std::string& message);
    // A number option of the program's tables: its value when given, else
    // the table's default.
    int intOption(const char* name) const;
    double doubleOption(const char* name) const;

  private:
    const ProgramOptions* program_; // the program's name and own options
    std::ifstream inputFile_;       // the instance file behind is
    std::stringbuf pendingText_;    // what is written to a "-o" file before it is opened
    std::filebuf outputFile_;       // the "-o" file once opened
    std::ostream fileStream_;  // os with "-o": pendingText_, then outputFile_ or standard output
    bool outputStarted_;       // startOutput has run
    bool outputFailed_;        // a write to os failed: the run stops
    bool lateReports_ = false; // reports after the time limit are recorded
    bool summaryWithoutSolution_ = false;   // endTry had no solution to summarise
    InstanceCheck instanceCheck_ = nullptr; // the program's test of the instance read

    [[noreturn]] static void usageExit(const char* command, const char* message);
    const OptionSpec* spec(const std::string& name) const;
    std::vector<std::string> knownNames() const;
    void answerHelpOrVersion(int argc, char** argv) const;
    void warnAboutCommandLine(int argc, char** argv) const;
    void refuseUnusableValues() const;
    bool openOutputFile();
    void checkOutput();
};

#endif
