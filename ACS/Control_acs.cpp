#include "Control_acs.h"

#include "colonyOptions.h"

using namespace colony_options;

Control_acs::Control_acs(int argc, char** argv) : Control(argc, argv), GAMMA(0) {
    COLONYSIZE = intOption(*this, "-colonysize", 7);
    TAU0 = doubleOption(*this, "-tau0", 0.5);
    NN = intOption(*this, "-NN", 1);
    RHO = doubleOption(*this, "-rho", 0.1);
    PSI = doubleOption(*this, "-psi", 0.3);
    EXPL = doubleOption(*this, "-expl", 0.8);
    Q = doubleOption(*this, "-Q", 1.0);
    LOCAL = intOption(*this, "-L", 1);
    ALPHA = doubleOption(*this, "-alpha", 1.0);
    NU = doubleOption(*this, "-nu", 1.0);
    BETA = doubleOption(*this, "-beta", 1.0);
    requirePositiveListDivisor(*this, NN);

    writeColonyBlock(*os, COLONYSIZE,
                     {{"Value of parameter Q ", Q},
                      {"Global update Rule pheromone value ", RHO},
                      {"Pheromone exponent value ", ALPHA},
                      {"Heuristic eta exponent value ", BETA},
                      {"Heuristic theta exponent value ", NU},
                      {"Local update rule pheromone value ", PSI},
                      {"Exploitation rate ", EXPL}},
                     LOCAL, NN);
}

Control_acs::~Control_acs() {}
