#ifndef CONTROL_ACS_H
#define CONTROL_ACS_H

#include "Control.h"

// The parameters of acs: the common run control plus the options of the ant
// colony system, echoed in the "AS Specific Parameters:" block.
class Control_acs : public Control {
  public:
    // Reads the common options, then the colony's; writes both blocks. A "-NN"
    // that is not a positive integer ends the process with status 1.
    Control_acs(int argc, char** argv);
    ~Control_acs();

    double getTAU0() const { return TAU0; }
    double getALPHA() const { return ALPHA; }
    double getNU() const { return NU; }
    double getBETA() const { return BETA; }
    double getGAMMA() const { return GAMMA; }
    double getRHO() const { return RHO; }
    double getPSI() const { return PSI; }
    double getEXPL() const { return EXPL; }
    int getCOLONYSIZE() const { return COLONYSIZE; }
    double getQ() const { return Q; }
    int getLOCAL() const { return LOCAL; }
    int getNN() const { return NN; }
    int getLSX() const { return LSX; }
    int getLSK() const { return LSK; }

  private:
    double TAU0;    // "-tau0": stored initial trail value; the run computes its own
    double NU;      // "-nu": exponent of the time-window heuristic theta
    double ALPHA;   // "-alpha": exponent of the trail
    double BETA;    // "-beta": exponent of the time-distance heuristic eta
    double GAMMA;   // no option; 0, read by nothing
    double RHO;     // "-rho": global update rate (deposit Q * RHO / cost)
    double PSI;     // "-psi": local update rate towards the initial trail
    double EXPL;    // "-expl": probability of taking the best-weighted candidate
    int COLONYSIZE; // "-colonysize": ants; 0 or less means one per node
    double Q;       // "-Q": constant factor of the deposit
    int LOCAL;      // "-L": echoed use of local search; the run always searches
    int NN;         // "-NN": divisor of the candidate-list length, nodes / NN rounded up
    int LSX; // "-lsx": local-search engine on the iteration best (1) or every ant (2); 0: none
    int LSK; // "-lsk": neighbours of each customer in the engine's moves
};

#endif
