/*
 * Turns the ts command line into the parameters of the tabu search. The base constructor gets the
 * option table first, so the typed lookups after it can ask for each row by its name, and the
 * values are then echoed to the run's output.
 */
#include "ControlTS.h"

#include <ostream>

#include "HybridOptionRows.h"

namespace {

// The options of ts, in the order in which they are taken.
const OptionSpec TS_ROWS[] = {
    {"-pnt", OptionKind::Double, 0.8, "P", "probability of trying a swap that is not tabu", nullptr,
     nullptr},
    {"-pt", OptionKind::Double, 0.3, "P", "probability of trying a swap that is tabu", nullptr,
     nullptr},
    {"-p1", OptionKind::Double, 0.8, "X",
     "fixed share of the nodes in the tabu list length (1 - X: the random share)", nullptr,
     nullptr},
    hybrid_rows::LSX,
    hybrid_rows::LSK,
};
const ProgramOptions TS_OPTIONS = {"ts", {TS_ROWS, std::size(TS_ROWS)}};

} // namespace

Control_ts::Control_ts(int argc, char** argv) : Control(argc, argv, TS_OPTIONS) {
    PNT = doubleOption("-pnt");
    PT = doubleOption("-pt");
    P1 = doubleOption("-p1");
    // Derived, not an option: with "-p1" at its default 0.8 this is 0.2, so a draw r1 gives a list
    // length of n * (0.8 + 0.2 * r1).
    P2 = 1.0 - P1;
    LSX = intOption("-lsx");
    LSK = intOption("-lsk");

    std::ostream& out = *os;
    out << std::endl;
    out << "TS Specific Parameters:" << std::endl;
    out << "Probability for non tabu solutions " << PNT << std::endl;
    out << "Probability for tabu solutions " << PT << std::endl;
    out << "First parameter for tabu list length " << P1 << std::endl;
    out << "Second parameter for tabu list length " << P2 << std::endl;
    hybrid_rows::writeLine(out, LSX, LSK);
}
