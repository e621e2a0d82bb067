/*
 * Declares the options the ant colony takes and loads them into the parameter fields. The base
 * constructor receives the table first, so the constructor body can then look each value up by its
 * option name. The values are echoed to the output stream last, once they are all set.
 */
#include "Control_acs.h"

#include "ColonyOptionRows.h"
#include "HybridOptionRows.h"
#include "colonyOptions.h"

using colony_options::writeColonyBlock;

namespace {

// The options of acs, in the order in which they are taken.
const OptionSpec ACS_ROWS[] = {
    colony_rows::COLONY_SIZE,
    colony_rows::TAU0,
    colony_rows::NN,
    {"-rho", OptionKind::Double, 0.1, "X", "global update rate (deposit Q * rho / cost)", nullptr,
     nullptr},
    {"-psi", OptionKind::Double, 0.3, "X", "local update rate towards the initial trail", nullptr,
     nullptr},
    {"-expl", OptionKind::Double, 0.8, "X", "probability of taking the best-weighted candidate",
     nullptr, nullptr},
    {"-Q", OptionKind::Double, 1.0, "X", "constant factor of the deposit", nullptr, nullptr},
    colony_rows::L,
    colony_rows::ALPHA,
    colony_rows::NU,
    colony_rows::BETA,
    hybrid_rows::LSX,
    hybrid_rows::LSK,
};

// The row count comes from the array itself, so an added row needs no second edit here.
const ProgramOptions ACS_OPTIONS = {"acs", {ACS_ROWS, std::size(ACS_ROWS)}};

} // namespace

Control_acs::Control_acs(int argc, char** argv) : Control(argc, argv, ACS_OPTIONS), GAMMA(0) {
    COLONYSIZE = intOption("-colonysize");
    TAU0 = doubleOption("-tau0");
    NN = intOption("-NN");
    RHO = doubleOption("-rho");
    PSI = doubleOption("-psi");
    // Compared with a uniform draw at each step: with 0.8, a draw of 0.85 goes to the roulette and
    // 0.5 takes the best weight.
    EXPL = doubleOption("-expl");
    Q = doubleOption("-Q");
    LOCAL = intOption("-L");
    ALPHA = doubleOption("-alpha");
    NU = doubleOption("-nu");
    BETA = doubleOption("-beta");
    LSX = intOption("-lsx");
    LSK = intOption("-lsk");
    // Only an explicit positive size is put into the message; 0 or less names no number of ants.
    if (parameterExists("-colonysize") && COLONYSIZE > 0)
        setOutOfMemoryMessage(colony_rows::outOfMemoryMessage(COLONYSIZE));

    writeColonyBlock(*os, COLONYSIZE,
                     {{"Value of parameter Q ", Q},
                      {"Global update Rule pheromone value ", RHO},
                      {"Pheromone exponent value ", ALPHA},
                      {"Heuristic eta exponent value ", BETA},
                      {"Heuristic theta exponent value ", NU},
                      {"Local update rule pheromone value ", PSI},
                      {"Exploitation rate ", EXPL}},
                     LOCAL, NN);
    hybrid_rows::writeLine(*os, LSX, LSK);
}

Control_acs::~Control_acs() {}
