/*
 * Turns the command line into the settings of a run, directs the results to standard output or the
 * "-o" file, and keeps the best depot count and cost of the current try. The constructor checks
 * the words and values, then echoes the settings; with "-o" that text waits in memory until
 * startOutput() moves it to the file. Each try then runs from beginTry() through setCurrentCost()
 * to endTry(), and finish() turns what happened into an exit status. A failed output stream or a
 * stop signal ends a run early: stopRequested() joins the two, and timeLeft(), triesLeft() and
 * pastTimeLimit() obey it.
 */
#include "Control.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>

#include "Problem.h"
#include "ProcessExit.h"
#include "StopSignal.h"

#ifndef TOOLKIT_VERSION
// A build that defines the macro beforehand, for instance on the compiler command line, puts its
// own text into the "--version" answer.
#define TOOLKIT_VERSION "unknown"
#endif

namespace {

using option_checks::finite;

#ifdef CONTROL_WITHOUT_DEPOTS
// Typed by hand, apart from COMMON_ROWS: a row added there shows up in the help lines, but not in
// this string or its twin below.
const char* const USAGE_OPTIONS =
    " -i InputFile [-o OutputFile] [-n NumberOfTries] [-s RandomSeed] [-t TimeLimit]"
    " [-c1 FirstCoeffNN] [-c2 SecondCoeffNN] [-c3 ThirdCoeffNN] [-ls NumberOfSwaps]"
    " [-r RandomSwap] [-ST ServiceTime] [-sol SolutionFile] [-v Statistics]"
    " [-maxduration Minutes]";
// An own table without rows has a null pointer and count 0, which is why the count is tested
// before the table is searched or printed.
const ProgramOptions COMMON_ONLY = {"nearest", {nullptr, 0}};
#else
const char* const USAGE_OPTIONS =
    " -i InputFile [-o OutputFile] [-n NumberOfTries] [-s RandomSeed] [-t TimeLimit]"
    " [-c1 FirstCoeffNN] [-c2 SecondCoeffNN] [-c3 ThirdCoeffNN] [-ls NumberOfSwaps]"
    " [-r RandomSwap] [-ST ServiceTime] [-d NumberOfDepots] [-sol SolutionFile]"
    " [-v Statistics] [-maxduration Minutes]";
const ProgramOptions COMMON_ONLY = {"", {nullptr, 0}};
#endif

// The nearest-neighbour rules never choose a candidate whose score reaches 1e7
// (they close the route instead); with a coefficient that large every term of a
// minute or more reaches it, and the construction degenerates.
const char* largeCoefficient(double value) {
    // The sign does not matter and the limit itself counts: 1e7 and -3e7 get the text, 9999999
    // gets a null pointer, which means no caution.
    return std::fabs(value) >= 1e7
               ? "every score term of a minute or more reaches the rule's limit of 1e7; "
                 "such candidates are never chosen"
               : nullptr;
}

// The check for number options whose row names none; it refuses not-a-number but lets an infinite
// value through.
bool aNumber(double value, std::string& required) {
    required = "a number";
    return !std::isnan(value);
}

// A try with no time cannot report anything.
bool positiveSeconds(double value, std::string& required) {
    required = "a positive number of seconds";
    // Not-a-number fails this comparison too, so it is refused without a test of its own; infinity
    // passes.
    return value > 0;
}

// A service time is a stretch of the planning horizon (its upper bound is the
// instance's, tested once the instance is read).
bool serviceMinutes(double value, std::string& required) {
    required = "a finite number of minutes, 0 or more";
    return std::isfinite(value) && value >= 0;
}

// The common options, in the order in which the constructor takes them, then
// the ones that other units read ("-sol", "-v", "-maxduration"; not echoed).
const OptionSpec COMMON_ROWS[] = {
    {"-i", OptionKind::Text, 0, "FILE", "the instance file", "none, required", nullptr},
    {"-o", OptionKind::Text, 0, "FILE", "write the results to FILE", "standard output", nullptr},
    {"-n", OptionKind::Int, 1, "N", "number of tries (acs and mmas; ts and nearest always run one)",
     nullptr, nullptr},
    {"-r", OptionKind::Int, 0, "N",
     "1: the colony programs' local search is the random swap search", nullptr, nullptr},
    {"-ST", OptionKind::Double, 5, "MINUTES", "service time of every visit", nullptr,
     serviceMinutes},
#ifndef CONTROL_WITHOUT_DEPOTS
    {"-d", OptionKind::Int, 5, "N", "number of depots (stored only, no effect)", nullptr, nullptr},
#endif
    {"-ls", OptionKind::Int, 20, "N", "attempts of the random swap search", nullptr, nullptr},
    {"-t", OptionKind::Double, 10, "SECONDS", "CPU-time limit of each try", nullptr,
     positiveSeconds},
    {"-c1", OptionKind::Double, 0.5, "X", "nearest-neighbour rule: weight of the distance", nullptr,
     finite, largeCoefficient},
    {"-c2", OptionKind::Double, 0.25, "X", "nearest-neighbour rule: weight of the waiting time",
     nullptr, finite, largeCoefficient},
    {"-c3", OptionKind::Double, 0.25, "X", "nearest-neighbour rule: weight of the window end",
     nullptr, finite, largeCoefficient},
    {"-cc1", OptionKind::Double, 0.5, "X",
     "randomized nearest-neighbour rule (ts): weight of the distance", nullptr, finite,
     largeCoefficient},
    {"-cc2", OptionKind::Double, 0.25, "X",
     "randomized nearest-neighbour rule (ts): weight of the waiting time", nullptr, finite,
     largeCoefficient},
    {"-cc3", OptionKind::Double, 0.25, "X",
     "randomized nearest-neighbour rule (ts): weight of the window end", nullptr, finite,
     largeCoefficient},
    {"-s", OptionKind::Int, 0, "N", "seed of the random stream", "the current time in seconds",
     nullptr},
    {"-sol", OptionKind::Text, 0, "FILE", "write the best solution of the run (all tries) to FILE",
     "none", nullptr},
    {"-v", OptionKind::Int, 0, "N", "1: one statistics line per try on standard error", nullptr,
     nullptr},
    {"-maxduration", OptionKind::Int, 0, "MINUTES",
     "route-duration limit, in place of the one derived from the instance",
     "twice the largest travel time, at least 600", option_checks::positive},
};
// The count is taken from the array, so a row can be added or compiled out without touching this
// line.
const OptionTable COMMON_OPTIONS = {COMMON_ROWS, std::size(COMMON_ROWS)};

// Composed ahead of time: outOfMemory() just streams it and has no string to build once memory has
// run out.
std::string outOfMemoryMessage =
    "Error: out of memory (the instance is too large for this machine)";

// An allocation that cannot be satisfied ends the run with a message instead of an abort.
void outOfMemory() {
    std::cerr << outOfMemoryMessage << std::endl;
    // A new-handler that returns makes operator new try the same allocation again, so the handler
    // has to end the process here.
    endProcess(2);
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // The overload with an error code reports a missing file instead of throwing; an output file
    // that does not exist yet therefore counts as a different file.
    return std::filesystem::equivalent(a, b, error) && !error;
}

// Whether a run can use the value read for the option; if not, required says
// what it must be. A number option that reads as not-a-number is never usable.
bool usable(const OptionSpec& row, double read, std::string& required) {
    // A row's own check replaces the not-a-number test, so the check of a Double row has to turn
    // that value away itself, as "value > 0" and isfinite do above.
    if (row.check)
        return row.check(read, required);
    return row.kind != OptionKind::Double || aNumber(read, required);
}

bool isHelp(const std::string& word) {
    return word == "-h" || word == "--help";
}

const char* const MISSING_INPUT =
    "Error: No input file given (-i InputFile is required), exiting\n";

} // namespace

// Compares device and inode, not names, so it also recognizes the file that the shell redirected
// standard output to, as in "-o out.txt > out.txt". A path that does not exist gives false.
bool namesStandardOutput(const std::string& path) {
    struct stat file, out;
    return stat(path.c_str(), &file) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
           file.st_dev == out.st_dev && file.st_ino == out.st_ino;
}

// The text belongs to the process, not to this object, since the new-handler is a plain function
// that knows no Control.
void Control::setOutOfMemoryMessage(const std::string& message) {
    outOfMemoryMessage = message;
}

// Leaves an object that can be used without a command line: os points to standard output and
// program_ to a table, so neither is null. With maxTry at 0, triesLeft() is false from the start.
Control::Control()
    : bestCost(0), bestDepot(0), bestTime(0), service(0), currentCost(0), ls(0), currentDepot(0),
      seed(0), timeLimit(0), iterations(0), nrTry(0), maxTry(0), random(0), c1(0), c2(0), c3(0),
      cc1(0), cc2(0), cc3(0),
#ifndef CONTROL_WITHOUT_DEPOTS
      depots(0),
#endif
      os(&std::cout), is(nullptr), program_(&COMMON_ONLY), fileStream_(&pendingText_),
      outputStarted_(false), outputFailed_(false) {
}

Control::Control(int argc, char** argv) : Control(argc, argv, COMMON_ONLY) {}

Control::Control(int argc, char** argv, const ProgramOptions& program) : Control() {
    // Just the address is kept, so the options passed in have to outlive this object.
    program_ = &program;
    std::set_new_handler(outOfMemory);
    installStopHandlers();
    const char* command = argc > 0 ? argv[0] : "";
    // Comes before the counting tests below: "-h" alone makes argc 2, which would otherwise be
    // turned away as an incorrect number of parameters.
    answerHelpOrVersion(argc, argv);

    if (argc <= 1)
        usageExit(command, MISSING_INPUT);
    // The program name counts too, so complete pairs give an odd argc: "-i FILE" makes 3. An even
    // one means that a name or a value is left over.
    if (argc % 2 == 0)
        usageExit(command, "Parse error: Number of command line parameters incorrect\n");
    // With argc 5, k runs over 1 and 2 and pairs argv[1] with argv[2] and argv[3] with argv[4]. A
    // name given twice keeps its last value.
    for (int k = 1; k <= (argc - 1) / 2; k++)
        parameters[argv[2 * k - 1]] = argv[2 * k];

    iterations = 0;
    nrTry = 0;

    // Needs the filled map, because it looks up the value that counts for each name.
    warnAboutCommandLine(argc, argv);
    if (!parameterExists("-i"))
        usageExit(command, MISSING_INPUT);
    // Has to come before the values are read below, which take whatever the text converts to
    // without testing it again.
    refuseUnusableValues();

    const std::string input = getStringParameter("-i");
    inputFile_.open(input.c_str());
    is = &inputFile_;

    // The "-o" file is only opened once the instance has been read (startOutput);
    // until then what is written to it waits in memory.
    if (parameterExists("-o")) {
        const std::string output = getStringParameter("-o");
        if (sameFile(input, output)) {
            std::cerr << "Error: output file '" << output
                      << "' is the input file; refusing to overwrite the instance" << std::endl;
            endProcess(2);
        }
        // Set before the settings are echoed, so that the block below lands in the pending text
        // rather than on standard output.
        os = &fileStream_;
    }

    maxTry = intOption("-n");
    random = intOption("-r");
    service = doubleOption("-ST");
#ifndef CONTROL_WITHOUT_DEPOTS
    depots = intOption("-d");
#endif
    ls = intOption("-ls");
    timeLimit = doubleOption("-t");
    c1 = doubleOption("-c1");
    c2 = doubleOption("-c2");
    c3 = doubleOption("-c3");
    cc1 = doubleOption("-cc1");
    cc2 = doubleOption("-cc2");
    cc3 = doubleOption("-cc3");
    // Does not go through intOption(): the row's fallback is 0, while the default seed is the
    // clock. An explicit "-s 0" still gives seed 0.
    seed = parameterExists("-s") ? getIntParameter("-s") : static_cast<int>(std::time(nullptr));

    std::ostream& out = *os;
    out << std::endl;
    out << "Parameter-settings:" << std::endl;
    out << std::endl;
    out << "Input file\t" << input << " " << std::endl;
    out << "Number of tries\t" << maxTry << std::endl;
    out << "Seed\t" << seed << std::endl;
    out << "Time limit\t" << timeLimit << std::endl;
    out << "First Coefficient Nearest Neighbor\t" << c1 << std::endl;
    out << "Second Coefficient Nearest Neighbor\t" << c2 << std::endl;
    out << "Third Coefficient Nearest Neighbor\t" << c3 << std::endl;
    out << "Service Time (minutes)\t" << service << std::endl;
    out << "Number Of Swaps tryed\t" << ls << std::endl;
    out << "Use of Random Swap Local Search\t" << random << std::endl;
    out << std::endl;
}

Control::~Control() {
    // A run control that never saw its instance read (tests, tools) still
    // leaves its blocks in the "-o" file.
    if (!outputStarted_ && os == &fileStream_ && openOutputFile())
        fileStream_.flush();
}

// Status 1 stands for a command line that cannot be run; trouble with files, memory or results
// ends with 2.
void Control::usageExit(const char* command, const char* message) {
    std::cerr << message;
    std::cerr << "Usage:" << std::endl;
    std::cerr << command << USAGE_OPTIONS << std::endl;
    endProcess(1);
}

// The program's own table is searched first, so its row wins over a common one of the same name,
// default and check included. Null means that neither table has the option.
const OptionSpec* Control::spec(const std::string& name) const {
    const OptionSpec* row = program_->own.count ? program_->own.find(name) : nullptr;
    return row ? row : COMMON_OPTIONS.find(name);
}

std::vector<std::string> Control::knownNames() const {
    std::vector<std::string> names;
    for (const OptionTable* table : {&COMMON_OPTIONS, &program_->own})
        for (const OptionSpec& row : *table)
            names.push_back(row.name);
    return names;
}

// The given value, or else the row's default, which is stored as a double for both number kinds:
// without "-ls" the 20.0 of its row becomes 20. A name without a row gives 0.
int Control::intOption(const char* name) const {
    if (parameterExists(name))
        return getIntParameter(name);
    const OptionSpec* row = spec(name);
    return row ? static_cast<int>(row->fallback) : 0;
}

double Control::doubleOption(const char* name) const {
    if (parameterExists(name))
        return getDoubleParameter(name);
    const OptionSpec* row = spec(name);
    return row ? row->fallback : 0.0;
}

// Looks at each word, not just at those in the place of a name, so "-o --help" prints the help as
// well. The first match ends the process.
void Control::answerHelpOrVersion(int argc, char** argv) const {
    const std::string command = argc > 0 ? argv[0] : "";
    std::string name = program_->program;
    // Without a name in the program's options, the last part of the command serves: "./bin/ts"
    // gives "ts".
    if (name.empty())
        name = std::filesystem::path(command).filename().string();
    for (int k = 1; k < argc; k++) {
        const std::string word = argv[k];
        if (isHelp(word)) {
            std::cout << "Usage:\n" << command << USAGE_OPTIONS << "\n\n";
            std::cout << "Options common to the programs:\n";
            options::writeHelpLines(std::cout, COMMON_OPTIONS);
            if (program_->own.count) {
                std::cout << "\nOptions of " << name << ":\n";
                options::writeHelpLines(std::cout, program_->own);
            }
            std::cout << "\n  -h, --help          this help\n"
                      << "  --version           the program's name and version\n";
        } else if (word == "--version") {
            std::cout << name << " " << TOOLKIT_VERSION << "\n";
        } else {
            continue;
        }
        // Flushed before the stream is tested, so that a write error still hidden in the buffer
        // turns the status into 2.
        std::cout.flush();
        endProcess(std::cout ? 0 : 2);
    }
}

void Control::warnAboutCommandLine(int argc, char** argv) const {
    const std::vector<std::string> known = knownNames();
    std::map<std::string, bool> warned;
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string name = argv[k];
        // The lookup adds an unseen name as false. With "-n 3 -n 5" the first pass already speaks
        // about 5, and the second is skipped here.
        if (warned[name])
            continue;
        warned[name] = true;
        const OptionSpec* row = spec(name);
        if (!row) {
            const std::string near = options::nearestName(name, known);
            std::cerr << "Warning: " << name << ": unknown option";
            if (!near.empty())
                std::cerr << " (did you mean " << near << "?)";
            std::cerr << std::endl;
            continue;
        }
        // The value that counts is the last one given; a refused one gets its error later.
        const std::string value = getStringParameter(name);
        // A Text value is converted as well, but the common Text rows have neither check nor
        // caution, so nothing is decided by that number.
        const double read =
            row->kind == OptionKind::Int ? options::toInt(value) : options::toDouble(value);
        std::string required;
        if (!usable(*row, read, required))
            continue;
        const std::string why = options::valueWarning(row->kind, value);
        if (!why.empty())
            std::cerr << "Warning: " << name << " " << value << ": " << why << std::endl;
        if (const char* caution = row->caution ? row->caution(read) : nullptr)
            std::cerr << "Warning: " << name << " " << value << ": " << caution << std::endl;
    }
}

void Control::refuseUnusableValues() const {
    // Walks both tables, so a name that stands in both has to pass both checks, whereas spec()
    // would look at the program's row alone.
    for (const OptionTable* table : {&COMMON_OPTIONS, &program_->own})
        for (const OptionSpec& row : *table) {
            if (row.kind == OptionKind::Text || !parameterExists(row.name))
                continue;
            const double read = row.kind == OptionKind::Int ? getIntParameter(row.name)
                                                            : getDoubleParameter(row.name);
            std::string required;
            if (usable(row, read, required))
                continue;
            std::cerr << "Error: " << row.name << " must be " << required << " (got '"
                      << getStringParameter(row.name) << "')" << std::endl;
            endProcess(1);
        }
}

// Gives fileStream_ its real target and then writes the pending text to it. os keeps pointing to
// the same stream object; only the buffer behind it changes.
bool Control::openOutputFile() {
    const std::string output = getStringParameter("-o");
    const std::string text = pendingText_.str();
    if (namesStandardOutput(output)) {
        // Two descriptions of one file would overwrite each other's lines.
        std::cout.flush();
        // From here both streams share one buffer, so their lines keep the order in which they are
        // written.
        fileStream_.rdbuf(std::cout.rdbuf());
    } else {
        // Opening empties an earlier file, so a run that ends before this point leaves the old
        // results in place.
        if (!outputFile_.open(output.c_str(), std::ios::out | std::ios::trunc))
            return false;
        fileStream_.rdbuf(&outputFile_);
    }
    // Set here as well as in startOutput(), because the destructor calls this method directly.
    outputStarted_ = true;
    fileStream_ << text;
    return true;
}

// Takes effect once; beginTry() and endTry() can call it again at no cost. Without "-o" there is
// nothing to open, and the output is merely marked as started.
void Control::startOutput() {
    if (outputStarted_)
        return;
    // The instance has been read: its file and buffer are not kept for the run.
    inputFile_.close();
    if (os == &fileStream_ && !openOutputFile()) {
        std::cerr << "Error: cannot create output file '" << getStringParameter("-o") << "'"
                  << std::endl;
        endProcess(2);
    }
    outputStarted_ = true;
    // Flushing makes a write error of the settings block show up now, before a search is run.
    os->flush();
    checkOutput();
}

// The flag is set and not cleared again, so one failed write makes stopRequested() true from then
// on and finish() return 2.
void Control::checkOutput() {
    if (!os->good())
        outputFailed_ = true;
}

bool Control::stopRequested() const {
    return outputFailed_ || stopSignal() != 0;
}

// On a stop request this gives true and timeLeft() false, both without asking the timer, so a loop
// that watches either one ends.
bool Control::pastTimeLimit() {
    return stopRequested() || timer.certainlyPast(timeLimit);
}

void Control::checkInstance(const Problem& problem) const {
    // The horizon is the end of the depot's first window.
    const double horizon = problem.endTW[0][0];
    // Equality is allowed: with a horizon of 480 minutes a service time of 480 passes and 481 ends
    // the run.
    if (service > horizon) {
        std::cerr << "Error: -ST " << getStringParameter("-ST") << ": a service time of " << service
                  << " minutes is longer than the planning horizon of '" << getInputFileName()
                  << "' (" << horizon << " minutes)" << std::endl;
        endProcess(1);
    }
    // The program's own test is optional and runs after the common one, so it can count on a
    // service time within the horizon.
    if (instanceCheck_)
        instanceCheck_(*this, problem);
}

bool Control::parameterExists(std::string paramName) const {
    return parameters.find(paramName) != parameters.end();
}

// An absent option reads as 0 here, not as its default: without "-n" this gives 0, while
// intOption() gives 1.
int Control::getIntParameter(std::string paramName) const {
    auto it = parameters.find(paramName);
    return it == parameters.end() ? 0 : options::toInt(it->second);
}

double Control::getDoubleParameter(std::string paramName) const {
    auto it = parameters.find(paramName);
    return it == parameters.end() ? 0.0 : options::toDouble(it->second);
}

std::string Control::getStringParameter(std::string paramName) const {
    auto it = parameters.find(paramName);
    return it == parameters.end() ? std::string() : it->second;
}

void Control::resetTime() {
    timer.resetTime();
}

double Control::getTime() {
    return timer.elapsedTime(Timer::VIRTUAL);
}

bool Control::timeLeft() {
    if (stopRequested())
        return false;
    return timer.cpuTimeBelow(timeLimit);
}

bool Control::triesLeft() const {
    if (stopRequested())
        return false;
    // nrTry counts the tries begun, so with "-n 2" this holds at 0 and 1 and fails after the
    // second beginTry(). A limit of 0 or less allows none.
    return nrTry < maxTry;
}

void Control::incrementIterations() {
    iterations++;
}

long long Control::getIterations() const {
    return iterations;
}

void Control::beginTry() {
    startOutput(); // at the latest here, should the instance have been read elsewhere
    nrTry++;
    *os << "begin try " << nrTry << std::endl;
    checkOutput();
    // The clock restarts after the file has been opened and the line written, so that neither is
    // charged to the try.
    resetTime();
    // The largest 32-bit int stands for "nothing yet": a first solution with fewer depots beats it
    // whatever its cost.
    bestDepot = 2147483647;
    bestCost = 2147483647.0;
}

// A report that arrives after a stop signal is still recorded: it is a complete
// solution the program holds, and the summary must describe it.
void Control::setCurrentCost(double cost, int depots) {
    // Read once, so that the limit test, the recorded time and the printed time agree.
    double t = timer.elapsedTime(Timer::VIRTUAL);
    // A report exactly at the limit is already too late, unless lateReports_ lets it in.
    if (!(t < timeLimit) && !lateReports_)
        return;
    currentCost = cost;
    currentDepot = depots;
    // With a best of 9 depots at 850, a report of 8 at 990 is taken, while 9 at 850 again is not,
    // since an equal cost is no improvement.
    if (!(depots < bestDepot || (depots == bestDepot && cost < bestCost)))
        return;
    // Both figures are stored unrounded: BestSolution::report() compares them, the cost bit by
    // bit, with what it passed in to learn whether the report was accepted.
    bestDepot = depots;
    bestCost = cost;
    bestTime = t < 0 ? 0 : t;
    *os << "best " << bestCost << " depots " << static_cast<long long>(bestDepot) + 1 << " time ";
    // Replaces all format flags of the stream and is not undone here: at the default precision a
    // cost of 850.5 prints as 850.5 in the first such line and as 850.500000 in later ones.
    os->flags(std::ios::fixed);
    *os << (t < 0 ? 0 : t) << std::endl;
    checkOutput();
}

void Control::endTry() {
    startOutput();
    // Widened before the addition, because bestDepot may still be 2147483647 and one more would
    // overflow an int. A bestDepot of 9 means 10 routes, and with a cost of 850.5 the "Tot" figure
    // is 10000850.5.
    const long long routes = static_cast<long long>(bestDepot) + 1;
    *os << "end try " << nrTry << std::endl;
    if (!hasSolution()) {
        // No figures of a solution that does not exist.
        *os << "No solution found" << std::endl;
        // Remembered for finish(), which turns it into status 2 when neither an output error nor a
        // signal has settled the status.
        summaryWithoutSolution_ = true;
        checkOutput();
        return;
    }
    *os << "Final solution: " << bestCost << " Depots: " << routes << " time: " << bestTime
        << std::endl;
    *os << "Tot: " << static_cast<double>(routes * 1000000) + bestCost << std::endl;
    *os << "Depots: " << routes << std::endl;
    checkOutput();
}

// An output error ranks first, then a stop signal, then a missing solution. The messages for the
// first two can both appear, but the status of the first stays.
int Control::finish() {
    // Pushes out what is still buffered, so that the test below also sees an error of the last
    // lines.
    os->flush();
    int status = 0;
    if (!os->good() || outputFailed_) {
        if (parameterExists("-o"))
            std::cerr << "Error: writing the output file '" << getStringParameter("-o")
                      << "' failed; the results are incomplete" << std::endl;
        else
            std::cerr << "Error: writing the results to standard output failed" << std::endl;
        status = 2;
    }
    if (const int signal = stopSignal()) {
        std::cerr << "Stopped by " << stopSignalName(signal)
                  << (hasSolution()
                          ? ": the run ended early; the results are those found until then"
                          : ": the run ended before it found a solution")
                  << std::endl;
        // The shell's convention for a process ended by a signal: SIGINT, number 2, gives 130.
        if (status == 0)
            status = 128 + signal;
    } else if (summaryWithoutSolution_ && status == 0) {
        // endTry() can be reached without a beginTry(), as with "-n 0"; the count then tells that
        // case from a search that found nothing.
        if (nrTry == 0)
            std::cerr << "Error: no try was run (-n " << maxTry << "); there is no solution"
                      << std::endl;
        else
            std::cerr << "Error: no solution was found within the time limit of " << timeLimit
                      << " s" << std::endl;
        status = 2;
    }
    return status;
}
