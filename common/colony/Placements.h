#ifndef PLACEMENTS_H
#define PLACEMENTS_H

#include <vector>

// Which nodes the construction under way has placed. Constructions are
// numbered and every node keeps the number of the one that placed it last, so
// a new construction starts without clearing anything.
class Placements {
  public:
    explicit Placements(int nodes) : placedIn_(nodes, -1) {}

    void startConstruction() { construction_++; }
    void place(int c) { placedIn_[c] = construction_; }
    // Whether the construction under way has placed c.
    bool has(int c) const { return placedIn_[c] == construction_; }
    long long construction() const { return construction_; }

  private:
    std::vector<long long> placedIn_; // per node: the construction that placed it last
    long long construction_ = 0;      // number of the construction under way
};

#endif
