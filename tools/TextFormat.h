#ifndef TEXT_FORMAT_H
#define TEXT_FORMAT_H

#include <iomanip>
#include <sstream>
#include <string>

// A time or cost as the programs write it once they have switched to fixed notation.
inline std::string fixed6(double value) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(6) << value;
    return text.str();
}

#endif
