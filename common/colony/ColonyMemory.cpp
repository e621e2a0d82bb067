/*
 * Estimates in bytes what a colony run will hold and ends the process when that exceeds the memory
 * it may use. The check adds the instance's own need to the colony's, taking the list length from
 * the same function as ColonyRun, so that estimate and allocation agree.
 */
#include "ColonyMemory.h"

#include <iostream>

#include "Control_acs.h"
#include "ProcessExit.h"
#include "colonyLoop.h"

double colonyMemoryNeed(const Problem& P, double ants, int len) {
    // A double, so that n * n cannot overflow an int: 50000 nodes give 2.5e9, and trails of 4e10
    // bytes.
    const double n = P.numberOfCustomers;
    const double trails = 2 * n * n * sizeof(double);
    // ColonyRun builds no lists when len reaches n, so they count as 0 then.
    const double lists = len < n ? n * len * sizeof(int) : 0;
    const double construction = n * P.maxTW * 24.0 + n * 160;
    const double perAnt = n * 142 + 512;
    return trails + lists + construction + ants * perAnt;
}

void checkColonyMemory(const Control& base, const Problem& P) {
    const Control_acs& control = static_cast<const Control_acs&>(base);
    const int n = P.numberOfCustomers;
    // A colony size of 0 or less counts as one ant per node.
    const double ants = control.getCOLONYSIZE() > 0 ? control.getCOLONYSIZE() : n;
    double windowsInUse = 0;
    for (int k = 0; k < n; k++)
        windowsInUse += P.numberOfTW[k];
    const double need =
        Problem::memoryNeed(n, P.maxTW, P.maxVisits > 1 ? P.maxVisits : 1, windowsInUse) +
        colonyMemoryNeed(P, ants, candidateListLength(n, control.getNN()));
    const double memory = option_checks::availableMemory();
    // Without a positive memory figure there is nothing to compare with, and the run goes on.
    if (!(memory > 0) || need <= memory)
        return;
    const std::string sizes = "about " + option_checks::memoryText(need) + ", more than the " +
                              option_checks::memoryText(memory) + " this process may use";
    if (control.parameterExists("-colonysize")) {
        std::cerr << "Error: -colonysize " << control.getStringParameter("-colonysize")
                  << ": a colony of " << static_cast<long long>(ants) << " ants on the " << n
                  << " nodes of '" << control.getInputFileName() << "' needs " << sizes
                  << std::endl;
        endProcess(1);
    }
    std::cerr << "Error: instance file '" << control.getInputFileName() << "': a colony run on its "
              << n << " nodes needs " << sizes << std::endl;
    endProcess(2);
}
