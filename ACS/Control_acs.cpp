#include "Control_acs.h"

#include <cstdlib>
#include <iostream>

Control_acs::Control_acs(int argc, char** argv) : Control(argc, argv), GAMMA(0) {
    COLONYSIZE = parameterExists("-colonysize") ? getIntParameter("-colonysize") : 7;
    TAU0 = parameterExists("-tau0") ? getDoubleParameter("-tau0") : 0.5;
    NN = parameterExists("-NN") ? getIntParameter("-NN") : 1;
    RHO = parameterExists("-rho") ? getDoubleParameter("-rho") : 0.1;
    PSI = parameterExists("-psi") ? getDoubleParameter("-psi") : 0.3;
    EXPL = parameterExists("-expl") ? getDoubleParameter("-expl") : 0.8;
    Q = parameterExists("-Q") ? getDoubleParameter("-Q") : 1.0;
    LOCAL = parameterExists("-L") ? getIntParameter("-L") : 1;
    ALPHA = parameterExists("-alpha") ? getDoubleParameter("-alpha") : 1.0;
    NU = parameterExists("-nu") ? getDoubleParameter("-nu") : 1.0;
    BETA = parameterExists("-beta") ? getDoubleParameter("-beta") : 1.0;

    // The candidate lists hold nodes / NN entries: only a positive divisor means anything.
    if (NN <= 0) {
        std::cerr << "Error: -NN must be a positive integer (got '" << getStringParameter("-NN")
                  << "')" << std::endl;
        std::exit(1);
    }

    std::ostream& out = *os;
    out << std::endl;
    out << "AS Specific Parameters:" << std::endl;
    if (COLONYSIZE > 0)
        out << "Colony size " << COLONYSIZE << std::endl;
    else
        out << "Colony size n" << std::endl;
    out << "Value of parameter Q " << Q << std::endl;
    out << "Global update Rule pheromone value " << RHO << std::endl;
    out << "Pheromone exponent value " << ALPHA << std::endl;
    out << "Heuristic eta exponent value " << BETA << std::endl;
    out << "Heuristic theta exponent value " << NU << std::endl;
    out << "Local update rule pheromone value " << PSI << std::endl;
    out << "Exploitation rate " << EXPL << std::endl;
    out << "Utilization of local search (1=yes,  0=no) " << LOCAL << std::endl;
    out << "Length of the nearest neighbor list: #nodes / " << NN << std::endl;
    out << std::endl;
}

Control_acs::~Control_acs() {}
