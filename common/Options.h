#ifndef OPTIONS_H
#define OPTIONS_H

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

// The options a program reads: one table per program part (the common options
// and each solver's own), from which the code takes its defaults and the help
// text is written, so that the two cannot disagree.

enum class OptionKind {
    Int,    // converted like atoi (saturated at the int limits)
    Double, // converted like atof (saturated at the double limits)
    Text    // taken as typed
};

// A value that no run can use: returns false and a description of what is
// required ("a positive integer") for the value read from the command line.
using OptionCheck = bool (*)(double value, std::string& required);

// A value a run can use but probably not as meant: a warning text, or null.
using OptionCaution = const char* (*)(double value);

struct OptionSpec {
    const char* name;                // with its dash, as typed on the command line
    OptionKind kind;                 // how the value is converted
    double fallback;                 // the default of a number option (the value the code takes)
    const char* argument;            // placeholder of the value in the help ("N", "SECONDS")
    const char* meaning;             // one line for the help
    const char* defaultText;         // the default in the help when it is not the number (or null)
    OptionCheck check;               // refuses values no run can use (or null: every value is used)
    OptionCaution caution = nullptr; // warns about values that defeat the option's purpose
};

// The options of one program part.
struct OptionTable {
    const OptionSpec* rows;
    std::size_t count;

    const OptionSpec* begin() const { return rows; }
    const OptionSpec* end() const { return rows + count; }
    // The row of the name, or null.
    const OptionSpec* find(const std::string& name) const;
};

// What a program adds to the common options.
struct ProgramOptions {
    const char* program; // the program's name ("acs"), for --version and the help
    OptionTable own;     // its own options (empty for nearest)
};

namespace options {

// The readings of a number option: like atoi and atof, with values beyond the
// limits saturated at the largest int or double of that sign.
int toInt(const std::string& text);
double toDouble(const std::string& text);

// The text of a number the way the parameter blocks write it (10, 0.5, 1.79769e+308).
std::string numberText(double value);

// A warning for a number option's value as typed, or "" when it reads as written:
// "not a number (read as 0)", "trailing characters after the number (read as 5)",
// "out of range (read as 2147483647)".
std::string valueWarning(OptionKind kind, const std::string& text);

// The known name closest to an unknown one (case aside, one or two edits for
// longer names), or "" when none is close or several are equally close.
std::string nearestName(const std::string& name, const std::vector<std::string>& known);

// One help line per option: name, argument, meaning and default.
void writeHelpLines(std::ostream& out, const OptionTable& table);

} // namespace options

// Value checks of the tables. Inline, so that a parameter unit compiled alone
// (acs_params.o, ts_params.o) needs nothing but Control.
namespace option_checks {

inline bool finite(double value, std::string& required) {
    required = "a finite number";
    return std::isfinite(value);
}

inline bool positive(double value, std::string& required) {
    required = "a positive integer";
    return value > 0;
}

// Every ant holds a solution of its own and five scratch arrays; even for the
// smallest instance that is more than this many bytes.
constexpr double MIN_ANT_BYTES = 512;

// The memory a run may take, in bytes: the machine's physical memory, or the
// process's address-space limit when that is lower (0 when unknown).
inline double availableMemory() {
    double memory =
        static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<double>(limit.rlim_cur) < memory)
        memory = static_cast<double>(limit.rlim_cur);
    return memory > 0 ? memory : 0;
}

// A memory size for a message: "6.4 GB", "512 MB".
inline std::string memoryText(double bytes) {
    const bool giga = bytes >= 1e9;
    const double value = bytes / (giga ? 1e9 : 1e6);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, giga ? "GB" : "MB");
    return text;
}

// A colony size whose ants cannot all be held in this machine's memory (nor
// within the process's address-space limit) is refused up front instead of
// filling the memory; 0 or less means one ant per node and is checked by the
// allocation itself.
inline bool colonyFits(double ants, std::string& required) {
    const double memory = availableMemory();
    const double most = std::floor(memory / MIN_ANT_BYTES);
    required = "at most " + std::to_string(static_cast<long long>(most)) +
               " ants on this machine (an ant takes more than " +
               std::to_string(static_cast<int>(MIN_ANT_BYTES)) + " bytes)";
    return !(memory > 0) || ants <= most;
}

} // namespace option_checks

#endif
