#include "ControlTS.h"

#include <ostream>

Control_ts::Control_ts(int argc, char** argv) : Control(argc, argv) {
    PNT = parameterExists("-pnt") ? getDoubleParameter("-pnt") : 0.8;
    PT = parameterExists("-pt") ? getDoubleParameter("-pt") : 0.3;
    P1 = parameterExists("-p1") ? getDoubleParameter("-p1") : 0.8;
    P2 = 1.0 - P1;

    std::ostream& out = *os;
    out << std::endl;
    out << "TS Specific Parameters:" << std::endl;
    out << "Probability for non tabu solutions " << PNT << std::endl;
    out << "Probability for tabu solutions " << PT << std::endl;
    out << "First parameter for tabu list length " << P1 << std::endl;
    out << "Second parameter for tabu list length " << P2 << std::endl;
}
