#ifndef SEARCH_NEIGHBOURS_H
#define SEARCH_NEIGHBOURS_H

#include <vector>

#include "Problem.h"

namespace search {

// The granular neighbourhood: for each customer, its k nearest other customers
// by travel time from it (ties by node number). Moves only join a customer with
// one of these.
class Neighbours {
  public:
    Neighbours(const Problem& P, int k);
    const std::vector<int>& of(int node) const { return lists_[node]; }

  private:
    std::vector<std::vector<int>> lists_; // per node: its neighbours, nearest first
};

} // namespace search

#endif
