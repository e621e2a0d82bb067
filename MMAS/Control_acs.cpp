/*
 * Declares the options of the max-min variant and loads them into the parameter fields. The table
 * goes to the base constructor, the body reads the values back by name, and the echo to the output
 * stream comes last.
 */
#include "Control_acs.h"

#include "ColonyOptionRows.h"
#include "HybridOptionRows.h"
#include "colonyOptions.h"

using colony_options::writeColonyBlock;

namespace {

// The options of mmas, in the order in which they are taken.
const OptionSpec MMAS_ROWS[] = {
    colony_rows::COLONY_SIZE,
    colony_rows::TAU0,
    colony_rows::NN,
    {"-rho", OptionKind::Double, 0.1, "X", "evaporation rate, part of the upper trail limit",
     nullptr, nullptr},
    {"-psi", OptionKind::Double, 0.3, "X", "stored only", nullptr, nullptr},
    {"-Q", OptionKind::Double, 1.0, "X", "constant factor of every deposit", nullptr, nullptr},
    colony_rows::L,
    colony_rows::ALPHA,
    colony_rows::NU,
    colony_rows::BETA,
    hybrid_rows::LSX,
    hybrid_rows::LSK,
};

const ProgramOptions MMAS_OPTIONS = {"mmas", {MMAS_ROWS, std::size(MMAS_ROWS)}};

} // namespace

Control_acs::Control_acs(int argc, char** argv) : Control(argc, argv, MMAS_OPTIONS), GAMMA(0) {
    COLONYSIZE = intOption("-colonysize");
    TAU0 = doubleOption("-tau0");
    NN = intOption("-NN");
    // Evaporation keeps 1 - RHO of a trail, and the upper limit is 1 / (RHO * best cost): 0.1 and
    // a cost of 1000 give 0.01.
    RHO = doubleOption("-rho");
    PSI = doubleOption("-psi");
    Q = doubleOption("-Q");
    LOCAL = intOption("-L");
    ALPHA = doubleOption("-alpha");
    NU = doubleOption("-nu");
    BETA = doubleOption("-beta");
    LSX = intOption("-lsx");
    LSK = intOption("-lsk");
    // A size that was not given, or is 0 or less, leaves the out-of-memory message as the base
    // class has it.
    if (parameterExists("-colonysize") && COLONYSIZE > 0)
        setOutOfMemoryMessage(colony_rows::outOfMemoryMessage(COLONYSIZE));

    // TAU0 and PSI are read above but not passed to this block.
    writeColonyBlock(*os, COLONYSIZE,
                     {{"Value of parameter Q ", Q},
                      {"Update Rule pheromone value ", RHO},
                      {"Pheromone exponent value ", ALPHA},
                      {"Heuristic eta exponent value ", BETA},
                      {"Heuristic theta exponent value ", NU}},
                     LOCAL, NN);
    hybrid_rows::writeLine(*os, LSX, LSK);
}

Control_acs::~Control_acs() {}
