#include "Control.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>

namespace {

#ifdef CONTROL_WITHOUT_DEPOTS
const char* const USAGE_OPTIONS =
    " -i InputFile [-o OutputFile] [-n NumberOfTries] [-s RandomSeed] [-t TimeLimit]"
    " [-c1 FirstCoeffNN] [-c2 SecondCoeffNN] [-c3 ThirdCoeffNN] [-ls NumberOfSwaps]"
    " [-r RandomSwap] [-ST ServiceTime]";
#else
const char* const USAGE_OPTIONS =
    " -i InputFile [-o OutputFile] [-n NumberOfTries] [-s RandomSeed] [-t TimeLimit]"
    " [-c1 FirstCoeffNN] [-c2 SecondCoeffNN] [-c3 ThirdCoeffNN] [-ls NumberOfSwaps]"
    " [-r RandomSwap] [-ST ServiceTime] [-d NumberOfDepots]";
#endif

// An allocation that cannot be satisfied ends the run with a message instead of an abort.
void outOfMemory() {
    std::cerr << "Error: out of memory (the instance is too large for this machine)" << std::endl;
    std::exit(2);
}

// atoi's reading (blanks, sign, digits), saturated at the limits of int.
int toInt(const std::string& text) {
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// atof's reading, with an overflowing value saturated at the largest finite double.
double toDouble(const std::string& text) {
    errno = 0;
    double value = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value))
        return std::copysign(DBL_MAX, value);
    return value;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace

Control::Control()
    : bestCost(0), bestDepot(0), bestTime(0), service(0), currentCost(0), ls(0), currentDepot(0),
      seed(0), timeLimit(0), iterations(0), nrTry(0), maxTry(0), random(0), c1(0), c2(0), c3(0),
      cc1(0), cc2(0), cc3(0),
#ifndef CONTROL_WITHOUT_DEPOTS
      depots(0),
#endif
      os(&std::cout), is(nullptr) {
}

Control::Control(int argc, char** argv) : Control() {
    std::set_new_handler(outOfMemory);
    const char* command = argc > 0 ? argv[0] : "";

    if (argc % 2 == 0 || argc == 1)
        usageExit(command, "Parse error: Number of command line parameters incorrect\n");
    for (int k = 1; k <= (argc - 1) / 2; k++)
        parameters[argv[2 * k - 1]] = argv[2 * k];

    iterations = 0;
    nrTry = 0;

    if (!parameterExists("-i"))
        usageExit(command, "Error: No input file given, exiting\n");
    const std::string input = getStringParameter("-i");
    is = new std::ifstream(input.c_str());

    if (parameterExists("-o")) {
        const std::string output = getStringParameter("-o");
        if (sameFile(input, output)) {
            std::cerr << "Error: output file '" << output
                      << "' is the input file; refusing to overwrite the instance" << std::endl;
            std::exit(2);
        }
        std::ofstream* file = new std::ofstream(output.c_str());
        if (!file->is_open()) {
            std::cerr << "Error: cannot create output file '" << output << "'" << std::endl;
            std::exit(2);
        }
        os = file;
    }

    maxTry = parameterExists("-n") ? getIntParameter("-n") : 1;
    random = parameterExists("-r") ? getIntParameter("-r") : 0;
    service = parameterExists("-ST") ? getDoubleParameter("-ST") : 5;
#ifndef CONTROL_WITHOUT_DEPOTS
    depots = parameterExists("-d") ? getIntParameter("-d") : 5;
#endif
    ls = parameterExists("-ls") ? getIntParameter("-ls") : 20;
    timeLimit = parameterExists("-t") ? getDoubleParameter("-t") : 10;
    c1 = parameterExists("-c1") ? getDoubleParameter("-c1") : 0.5;
    c2 = parameterExists("-c2") ? getDoubleParameter("-c2") : 0.25;
    c3 = parameterExists("-c3") ? getDoubleParameter("-c3") : 0.25;
    cc1 = parameterExists("-cc1") ? getDoubleParameter("-cc1") : 0.5;
    cc2 = parameterExists("-cc2") ? getDoubleParameter("-cc2") : 0.25;
    cc3 = parameterExists("-cc3") ? getDoubleParameter("-cc3") : 0.25;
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
    if (parameterExists("-i"))
        delete is;
    if (parameterExists("-o") && os != &std::cout)
        delete os;
}

void Control::usageExit(const char* command, const char* message) {
    std::cerr << message;
    std::cerr << "Usage:" << std::endl;
    std::cerr << command << USAGE_OPTIONS << std::endl;
    std::exit(1);
}

bool Control::parameterExists(std::string paramName) const {
    return parameters.find(paramName) != parameters.end();
}

int Control::getIntParameter(std::string paramName) const {
    auto it = parameters.find(paramName);
    return it == parameters.end() ? 0 : toInt(it->second);
}

double Control::getDoubleParameter(std::string paramName) const {
    auto it = parameters.find(paramName);
    return it == parameters.end() ? 0.0 : toDouble(it->second);
}

std::string Control::getStringParameter(std::string paramName) const {
    auto it = parameters.find(paramName);
    return it == parameters.end() ? std::string() : it->second;
}

void Control::resetTime() { timer.resetTime(); }

double Control::getTime() { return timer.elapsedTime(Timer::VIRTUAL); }

bool Control::timeLeft() { return timer.cpuTimeBelow(timeLimit); }

bool Control::triesLeft() const { return nrTry < maxTry; }

void Control::incrementIterations() { iterations++; }

long long Control::getIterations() const { return iterations; }

void Control::beginTry() {
    nrTry++;
    *os << "begin try " << nrTry << std::endl;
    resetTime();
    bestDepot = 2147483647;
    bestCost = 2147483647.0;
}

void Control::setCurrentCost(double cost, int depots) {
    double t = timer.elapsedTime(Timer::VIRTUAL);
    if (!(t < timeLimit))
        return;
    currentCost = cost;
    currentDepot = depots;
    if (!(depots < bestDepot || (depots == bestDepot && cost < bestCost)))
        return;
    bestDepot = depots;
    bestCost = cost;
    bestTime = t < 0 ? 0 : t;
    *os << "best " << bestCost << " depots " << static_cast<long long>(bestDepot) + 1 << " time ";
    os->flags(std::ios::fixed);
    *os << (t < 0 ? 0 : t) << std::endl;
}

void Control::endTry() {
    const long long routes = static_cast<long long>(bestDepot) + 1;
    *os << "end try " << nrTry << std::endl;
    *os << "Final solution: " << bestCost << " Depots: " << routes << " time: " << bestTime
        << std::endl;
    *os << "Tot: " << static_cast<double>(routes * 1000000) + bestCost << std::endl;
    *os << "Depots: " << routes << std::endl;
}

int Control::finish() {
    os->flush();
    if (os->good())
        return 0;
    if (parameterExists("-o"))
        std::cerr << "Error: writing the output file '" << getStringParameter("-o")
                  << "' failed; the results are incomplete" << std::endl;
    else
        std::cerr << "Error: writing the results to standard output failed" << std::endl;
    return 2;
}
