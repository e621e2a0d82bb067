#ifndef HYBRID_OPTION_ROWS_H
#define HYBRID_OPTION_ROWS_H

#include <ostream>

#include "Options.h"

// The option rows of the opt-in local-search engine in acs, mmas and ts. A run
// without "-lsx" echoes nothing of them, so its output stays as it was.
namespace hybrid_rows {

inline bool mode(double value, std::string& required) {
    required = "0, 1 or 2";
    return value == 0 || value == 1 || value == 2;
}

inline constexpr OptionSpec LSX = {
    "-lsx",
    OptionKind::Int,
    0,
    "0|1|2",
    "local-search engine: 0 none, 1 on the iteration best (ts: each construction), 2 on every ant",
    nullptr,
    mode};
inline constexpr OptionSpec LSK = {
    "-lsk",  OptionKind::Int,        20, "K", "neighbours of each customer in the engine's moves",
    nullptr, option_checks::positive};

// The echo line, written only when the engine is used.
inline void writeLine(std::ostream& out, int lsx, int lsk) {
    if (lsx != 0)
        out << "Local search engine " << lsx << " neighbours " << lsk << std::endl;
}

} // namespace hybrid_rows

#endif
