/*
 * Defines the options of the iterated local search, with the range checks attached to their rows,
 * and loads them into the fields. The base constructor gets the table before the body reads values
 * by name; the settings are then echoed in one block.
 */
#include "ControlILS.h"

#include <ostream>

namespace {

// The checks take a double even for integer options, and set the wording of the requirement
// whether or not the value passes.
bool zeroOrOne(double value, std::string& required) {
    required = "0 or 1";
    return value == 0 || value == 1;
}

// Both ends are accepted; a NaN fails, since its comparisons are false.
bool share(double value, std::string& required) {
    required = "a number from 0 to 1";
    return value >= 0 && value <= 1;
}

bool nonNegative(double value, std::string& required) {
    required = "a number of at least 0";
    return value >= 0;
}

// The options of ils, in the order in which they are taken.
const OptionSpec ILS_ROWS[] = {
    {"-init", OptionKind::Int, 0, "0|1",
     "start: 0 nearest-neighbour construction, 1 cheapest insertion", nullptr, zeroOrOne},
    {"-lsk", OptionKind::Int, 20, "K", "neighbours of each customer that the moves join it with",
     nullptr, option_checks::positive},
    {"-elim", OptionKind::Double, 0.75, "X", "share of the time limit route elimination may take",
     nullptr, share},
    {"-ruin", OptionKind::Int, 10, "N", "most customers one perturbation removes", nullptr,
     option_checks::positive},
    {"-accept", OptionKind::Double, 0.01, "X",
     "a solution this share above the best route time is accepted (shrinking to 0)", nullptr,
     nonNegative},
    {"-steps", OptionKind::Int, 100000, "N", "ejection-pool steps of one route-elimination attempt",
     nullptr, option_checks::positive},
    {"-shake", OptionKind::Int, 100, "N", "random moves after each ejection", nullptr, nonNegative},
    {"-eject", OptionKind::Int, 3, "N", "most customers one insertion may eject from its route",
     nullptr, option_checks::positive},
};
const ProgramOptions ILS_OPTIONS = {"ils", {ILS_ROWS, std::size(ILS_ROWS)}};

} // namespace

Control_ils::Control_ils(int argc, char** argv) : Control(argc, argv, ILS_OPTIONS) {
    start_ = intOption("-init");
    neighbours_ = intOption("-lsk");
    // At 0 the elimination loop never starts, because it runs only while the elapsed share of the
    // time is below this value.
    eliminationShare_ = doubleOption("-elim");
    ruin_ = intOption("-ruin");
    // Scaled by the share of time remaining: 0.01 halfway through the limit leaves a threshold of
    // 0.005.
    acceptance_ = doubleOption("-accept");
    poolSteps_ = intOption("-steps");
    shake_ = intOption("-shake");
    ejectMax_ = intOption("-eject");

    // The block goes to the base class's stream, after the fields it prints have been set.
    std::ostream& out = *os;
    out << std::endl;
    out << "ILS Specific Parameters:" << std::endl;
    out << "Start " << start_ << std::endl;
    out << "Neighbours " << neighbours_ << std::endl;
    out << "Route elimination share " << eliminationShare_ << std::endl;
    out << "Largest perturbation " << ruin_ << std::endl;
    out << "Acceptance threshold " << acceptance_ << std::endl;
    out << "Pool steps " << poolSteps_ << std::endl;
    out << "Moves after an ejection " << shake_ << std::endl;
    out << "Largest ejection " << ejectMax_ << std::endl;
}
