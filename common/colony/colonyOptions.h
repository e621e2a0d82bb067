#ifndef COLONY_OPTIONS_H
#define COLONY_OPTIONS_H

#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <utility>

#include "Control.h"

// Reading and echoing the options of a colony program's parameter class. Inline,
// so that a parameter unit compiled alone needs nothing but Control.
namespace colony_options {

// The option's value, or the default when the command line does not give it.
inline int intOption(const Control& control, const char* name, int fallback) {
    return control.parameterExists(name) ? control.getIntParameter(name) : fallback;
}
inline double doubleOption(const Control& control, const char* name, double fallback) {
    return control.parameterExists(name) ? control.getDoubleParameter(name) : fallback;
}

// The candidate lists hold nodes / NN entries: only a positive divisor means
// anything. Anything else ends the process with a message and status 1.
inline void requirePositiveListDivisor(const Control& control, int NN) {
    if (NN > 0)
        return;
    std::cerr << "Error: -NN must be a positive integer (got '" << control.getStringParameter("-NN")
              << "')" << std::endl;
    std::exit(1);
}

// A label of the block and its value.
using Line = std::pair<const char*, double>;

// The "AS Specific Parameters:" block: the colony size, then the labelled
// values, then the local-search use and the list divisor, between empty lines.
inline void writeColonyBlock(std::ostream& out, int colonySize, std::initializer_list<Line> values,
                             int local, int NN) {
    out << std::endl;
    out << "AS Specific Parameters:" << std::endl;
    if (colonySize > 0)
        out << "Colony size " << colonySize << std::endl;
    else
        out << "Colony size n" << std::endl;
    for (const Line& line : values)
        out << line.first << line.second << std::endl;
    out << "Utilization of local search (1=yes,  0=no) " << local << std::endl;
    out << "Length of the nearest neighbor list: #nodes / " << NN << std::endl;
    out << std::endl;
}

} // namespace colony_options

#endif
