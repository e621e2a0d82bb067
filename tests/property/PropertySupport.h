#ifndef PROPERTY_SUPPORT_H
#define PROPERTY_SUPPORT_H

// Random instances and solutions for the property tests that drive a fast
// routine and its plain first form side by side.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Control.h"
#include "Problem.h"
#include "Solution.h"

namespace property {

// The kind of instance to draw.
struct InstanceShape {
    int customers = 12;           // customer records besides the depot
    int vehicles = 2;             // vehicles
    int windows = 2;              // window pairs per record
    int days = 2;                 // horizon in days
    double multiVisit = 0.3;      // share of customers with several visits
    double requiredVehicle = 0.2; // share of customers that require a vehicle
    bool asymmetric = false;      // travel times differ by direction
    double service = 10;          // service time, minutes
    int depotOpens = 0;           // start of the depot's window (its end is the horizon)
    bool depotReopens = false;    // a second depot window after a gap past the horizon
};

// A random instance text of the shape (windows spread over the horizon, visits
// that fit their windows, Euclidean travel times with ties and zeros).
std::string instanceText(const InstanceShape& shape, std::mt19937& rng);
// A random shape: sizes, windows, visits, vehicles and symmetry vary.
InstanceShape randomShape(std::mt19937& rng);
std::unique_ptr<Problem> makeProblem(const InstanceShape& shape, std::mt19937& rng);

// A parameter object for solutions and searches (no output of interest).
std::unique_ptr<Control> makeControl();

// Writes seq (position 0 included, inserted given by the customers placed)
// into sol through ComputeCostSoFar, with each customer in the window the
// scanning test gives, or window 0 where it gives none: the state may break
// any rule. Adds the implicit return when complete.
void writeSequence(Solution& sol, const std::vector<int>& seq);
// A random sequence of some or all nodes with depot entries at random places,
// single-customer routes and consecutive depots among them.
std::vector<int> randomSequence(const Problem& P, std::mt19937& rng, bool complete);

// Every observable part of a solution: sequence and per-position state over
// all positions (doubles compared bit for bit), cost, counters.
std::string stateOf(const Solution& sol);

} // namespace property

#endif
