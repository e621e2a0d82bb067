#ifndef TABU_LIST_H
#define TABU_LIST_H

#include <memory>
#include <vector>

#include "TabuWindow.h"

// The arrangements recorded during one pass of the tabu search, in a ring of
// fixed capacity: once it is full, each new entry takes the slot of the oldest.
// An entry keeps the positions of its window together with the node ids found
// there.
class TabuList {
  public:
    explicit TabuList(int capacity);

    // Forgets every entry: a new pass starts with an empty list.
    void clear() {
        recorded_ = 0;
        pass_++;
    }
    // Records the nodes that sequence (count positions) holds in the window of p.
    void record(const int* sequence, int count, int p);
    // Whether one of the min(tabulength, recorded(), capacity) most recent entries
    // recorded every position of the candidate's window of p with the node id the
    // candidate holds there. A position the entry did not record never matches.
    bool isTabu(const int* candidate, int count, int p, int tabulength) const;

    long long recorded() const { return recorded_; }
    int capacity() const { return capacity_; }

  private:
    struct Entry {
        TabuWindow window;               // positions recorded
        int nodes[TabuWindow::MAX_SIZE]; // node id at window.first + k
    };

    static bool matches(const Entry& entry, const int* candidate, const TabuWindow& window);

    // The ring and the chains are read only where this pass has written them,
    // so they are left uninitialized: their pages are taken as the ring fills.
    int capacity_;                   // slots of the ring
    std::unique_ptr<Entry[]> slots_; // the ring; entry number k of the pass is in slot k % capacity
    long long recorded_;             // entries recorded since the last clear
    // Only an entry whose window starts at most six positions before the end of
    // the candidate's window, and not after its start, can cover it; entries are
    // chained by the first position of their window so that the test visits
    // just those.
    std::unique_ptr<long long[]>
        previous_; // per slot: the pass's entry before it with the same first position, or -1
    std::vector<long long> latest_;     // per first position: the pass's latest entry with it
    std::vector<long long> latestPass_; // per first position: the pass that set latest_
    long long pass_ = 0;                // passes begun (clear calls)
};

#endif
