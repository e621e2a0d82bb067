#ifndef CONTROL_H
#define CONTROL_H

#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "Timer.h"

// Run control: the command-line parameter table with the common options, the
// input and output streams, and the bookkeeping of tries (CPU clock, best
// solution of the try, progress lines).
class Control {
  public:
    // Parses the command line, opens the streams and writes the
    // "Parameter-settings:" block. A malformed command line ends the process
    // with status 1; an output file that cannot be created, or that is the
    // input file, ends it with status 2.
    Control(int argc, char** argv);
    Control();
    ~Control();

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
    int getDepots() const { return depots; }
#endif
    double getService() const { return service; }
    int getLs() const { return ls; }
    int getRandom() const { return random; }
    // The "-i" value as typed (empty without one).
    std::string getInputFileName() const { return getStringParameter("-i"); }

    void resetTime();
    double getTime();
    bool timeLeft();
    bool triesLeft() const;
    void incrementIterations();
    long long getIterations() const;

    void beginTry();
    void setCurrentCost(double cost, int depots);
    void endTry();

    // Flushes the output stream and returns the exit status of the run: 0, or
    // 2 after a message on standard error when writing the output failed.
    int finish();

  protected:
    std::map<std::string, std::string> parameters; // option name (with dash) -> value, as typed
    Timer timer;       // CPU clock of the current try
    double bestCost;   // cost of the best solution of the try
    int bestDepot;     // depot entries (routes - 1) of that solution
    double bestTime;   // CPU seconds into the try when it was reported
    double service;    // service time of every visit, minutes ("-ST")
    double currentCost; // cost last reported within the time limit
    int ls;            // attempts of the random swap search ("-ls")
    int currentDepot;  // depot entries last reported within the time limit
    int seed;          // seed of the random stream ("-s")
    double timeLimit;  // CPU seconds allowed per try ("-t")
    long long iterations; // iterations of the solver loops, counted across tries
    int nrTry;         // number of the current try, from 1
    int maxTry;        // number of tries ("-n")
    int random;        // 1 selects the random swap search in the colony programs ("-r")
    double c1, c2, c3; // coefficients of the deterministic nearest-neighbour rule
    double cc1, cc2, cc3; // coefficients of the randomized nearest-neighbour rule
#ifndef CONTROL_WITHOUT_DEPOTS
    int depots;        // number of depots ("-d"); stored only
#endif
    std::ostream* os;  // where every report goes: the "-o" file or standard output
    std::istream* is;  // the instance file

  private:
    [[noreturn]] static void usageExit(const char* command, const char* message);
};

#endif
