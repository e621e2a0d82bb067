#ifndef CONTROL_ILS_H
#define CONTROL_ILS_H

#include "Control.h"

// Parameters of the iterated local search: the common run control plus the
// start, the granular neighbourhood, the share of the time given to route
// elimination, the size of a perturbation and the acceptance threshold. Writes
// the "ILS Specific Parameters:" block after the common one.
class Control_ils : public Control {
  public:
    Control_ils(int argc, char** argv);

    int getStart() const { return start_; }
    int getNeighbours() const { return neighbours_; }
    double getEliminationShare() const { return eliminationShare_; }
    int getRuin() const { return ruin_; }
    double getAcceptance() const { return acceptance_; }
    int getPoolSteps() const { return poolSteps_; }
    int getShake() const { return shake_; }
    int getEjectMax() const { return ejectMax_; }

  private:
    int start_;               // 0: nearest-neighbour start, 1: cheapest-insertion start ("-init")
    int neighbours_;          // neighbours of each customer in the moves ("-lsk")
    double eliminationShare_; // share of the time limit that route elimination may take ("-elim")
    int ruin_;                // most customers one perturbation removes ("-ruin")
    double acceptance_; // a route time this share above the best is still accepted, shrinking to 0
                        // at the limit ("-accept")
    int poolSteps_;     // ejection-pool steps of one route-elimination attempt ("-steps")
    int shake_;         // random moves after each ejection ("-shake")
    int ejectMax_;      // most customers one insertion may eject ("-eject")
};

#endif
