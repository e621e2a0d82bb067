#ifndef COLONY_RUN_H
#define COLONY_RUN_H

#include "Construction.h"
#include "Control_acs.h"
#include "colonyLoop.h"

// The run of a colony program around its tries: the random stream (with a
// warning when it only gives 0), the instance, the candidate lists and the
// per-node arrays, created in this order; the summary and the best solution at
// the end; everything released on destruction.
class ColonyRun {
  public:
    // onArc is the trail update per arc an ant takes, or null.
    ColonyRun(Control_acs& control, Construction::ArcHook onArc);
    ~ColonyRun();
    ColonyRun(const ColonyRun&) = delete;
    ColonyRun& operator=(const ColonyRun&) = delete;

    // Runs runTry while tries are left; false when a try refused the instance.
    bool runTries(bool (*runTry)(ColonySearch& s));
    // The summary of the last try, then its best solution when a try ran.
    void report();

  private:
    Control_acs& control_;       // the run's parameters
    Random* rnd_;                // the run's random stream (owned)
    Problem* problem_;           // the instance (owned)
    Construction* construction_; // the ants' construction (owned)
    ColonySearch* search_;       // what the tries work with (owned)
    search::Hybrid* hybrid_;     // "-lsx": the engine on the ants' solutions (owned), or null
};

#endif
