#ifndef COLONY_OPTIONS_H
#define COLONY_OPTIONS_H

#include <initializer_list>
#include <iostream>
#include <utility>

#include "Control.h"

// Echoing the options of a colony program's parameter class. Inline, so that a
// parameter unit compiled alone needs nothing but Control.
namespace colony_options {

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
