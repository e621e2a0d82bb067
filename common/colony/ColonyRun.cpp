/*
 * Builds the objects of a colony run in dependency order, drives its tries and prints the result.
 * The search refers to the construction, which uses the random stream and the instance, so
 * destruction runs the other way round and also releases the shared colony_state.
 */
#include "ColonyRun.h"

#include "ColonyMemory.h"
#include "Hybrid.h"
#include "WorkCounters.h"
#include "colonyState.h"

using colony_state::bestglobalSolution;
using colony_state::createNodeArrays;
using colony_state::find_nn;
using colony_state::releaseColonyState;

ColonyRun::ColonyRun(Control_acs& control, Construction::ArcHook onArc) : control_(control) {
    rnd_ = new Random(control.getSeed());
    warnOfZeroStream(*rnd_, control.getSeed());
    // Set before the Problem is built from this control, so that the check is in place by then.
    control.setInstanceCheck(checkColonyMemory);
    problem_ = new Problem(control);
    const int n = problem_->numberOfCustomers;
    const int len = candidateListLength(n, control.getNN());
    // Only the list mode of a construction reads the candidate lists; with lists
    // of every node (the default) it is never used, and the n x n lists are not built.
    if (len < n)
        find_nn(problem_, len);
    createNodeArrays(n);
    construction_ = new Construction(rnd_, control, problem_, len, onArc);
    search_ = new ColonySearch{control, rnd_, problem_, *construction_, n, 0, 0};
    // The callback holds control by reference, so control must outlive the engine.
    hybrid_ = control.getLSX() != 0
                  ? new search::Hybrid(*problem_, rnd_, control.getLSX(), control.getLSK(),
                                       [&control]() { return control.pastTimeLimit(); })
                  : nullptr;
    useHybrid(hybrid_);
}

ColonyRun::~ColonyRun() {
    // Withdraws the engine before it is deleted, so that no freed pointer stays registered.
    useHybrid(nullptr);
    delete hybrid_;
    releaseColonyState();
    delete search_;
    delete construction_;
    delete problem_;
    delete rnd_;
}

bool ColonyRun::runTries(bool (*runTry)(ColonySearch& s)) {
    while (control_.triesLeft()) {
        // A refusal ends the run at once, without a statistics line for that try.
        if (!runTry(*search_))
            return false;
        writeTryCounts(control_, control_.getIterations());
    }
    return true;
}

void ColonyRun::report() {
    control_.endTry();
    if (bestglobalSolution && control_.hasSolution())
        bestglobalSolution->printOn(control_.getOutputStream());
}
