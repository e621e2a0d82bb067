#ifndef CONTROL_TS_H
#define CONTROL_TS_H

#include "Control.h"

// Parameters of the tabu-search program: the common run control plus the two
// probabilities of trying an exchange and the two coefficients of the tabu list
// length. Writes the "TS Specific Parameters:" block after the common one.
class Control_ts : public Control {
  public:
    Control_ts(int argc, char** argv);

    double getPNT() const { return PNT; }
    double getPT() const { return PT; }
    double getP1() const { return P1; }
    double getP2() const { return P2; }
    int getLSX() const { return LSX; }
    int getLSK() const { return LSK; }

  private:
    double PNT; // probability of trying an exchange that is not tabu ("-pnt")
    double PT;  // probability of trying an exchange that is tabu ("-pt")
    double P1;  // fixed share of the node count in the tabu list length ("-p1")
    double P2;  // random share of the node count in the tabu list length: 1 - P1
    int LSX;    // "-lsx": 1 applies the local-search engine to each construction; 0: none
    int LSK;    // "-lsk": neighbours of each customer in the engine's moves
};

#endif
