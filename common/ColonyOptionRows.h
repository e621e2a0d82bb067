#ifndef COLONY_OPTION_ROWS_H
#define COLONY_OPTION_ROWS_H

#include <string>

#include "Options.h"

// The option rows that acs and mmas share, for their tables, and the
// out-of-memory message of a colony run. Inline, so that a parameter unit
// compiled alone needs nothing but Control.
namespace colony_rows {

// One option row per declaration, as in the option tables.
// clang-format off
inline constexpr OptionSpec COLONY_SIZE = {"-colonysize", OptionKind::Int, 7, "N",
                                           "ants in the colony; 0 or less: one per node",
                                           nullptr, option_checks::colonyFits};
inline constexpr OptionSpec TAU0 = {"-tau0", OptionKind::Double, 0.5, "X",
                                    "stored only; the run computes its initial trail", nullptr,
                                    nullptr};
inline constexpr OptionSpec NN = {"-NN", OptionKind::Int, 1, "N",
                                  "candidate lists hold ceil(nodes / N) nodes", nullptr,
                                  option_checks::positive};
inline constexpr OptionSpec L = {"-L", OptionKind::Int, 1, "N",
                                 "echoed as the use of local search; the run always searches",
                                 nullptr, nullptr};
inline constexpr OptionSpec ALPHA = {"-alpha", OptionKind::Double, 1.0, "X",
                                     "exponent of the trail", nullptr, nullptr};
inline constexpr OptionSpec NU = {"-nu", OptionKind::Double, 1.0, "X",
                                  "exponent of the time-window heuristic", nullptr, nullptr};
inline constexpr OptionSpec BETA = {"-beta", OptionKind::Double, 1.0, "X",
                                    "exponent of the time-distance heuristic", nullptr, nullptr};
// clang-format on

// The out-of-memory message once a colony size is given: the size may be the cause.
inline std::string outOfMemoryMessage(int colonySize) {
    return "Error: out of memory (the instance with a colony of " + std::to_string(colonySize) +
           " ants (-colonysize) is too large for this machine)";
}

} // namespace colony_rows

#endif
