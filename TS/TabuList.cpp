/*
 * Keeps node arrangements in a ring and tells whether a candidate repeats a recent one. Recording
 * chains the entries that share a first position, newest to oldest, and the test walks only chains
 * whose entries could cover its window. Chain heads carry a pass number, so clearing the list need
 * not touch them.
 */
#include "TabuList.h"

#include <algorithm>

TabuList::TabuList(int capacity)
    : capacity_(capacity), slots_(new Entry[static_cast<std::size_t>(capacity)]), recorded_(0),
      previous_(new long long[static_cast<std::size_t>(capacity)]) {}

void TabuList::record(const int* sequence, int count, int p) {
    const std::size_t slot = static_cast<std::size_t>(recorded_ % capacity());
    Entry& entry = slots_[slot];
    entry.window = TabuWindow::of(p, count);
    for (int k = 0; k < entry.window.size(); k++)
        entry.nodes[k] = sequence[entry.window.first + k];
    const std::size_t first = static_cast<std::size_t>(entry.window.first);
    if (first >= latest_.size()) {
        // Grows with the longest sequence seen, not per step.
        latest_.resize(std::max(first + 1, 2 * latest_.size()), -1);
        latestPass_.resize(latest_.size(), -1);
    }
    // A head set in an earlier pass holds an entry number of that pass, so the chain ends here
    // with -1 instead.
    previous_[slot] = latestPass_[first] == pass_ ? latest_[first] : -1;
    latest_[first] = recorded_;
    latestPass_[first] = pass_;
    recorded_++;
}

bool TabuList::isTabu(const int* candidate, int count, int p, int tabulength) const {
    if (tabulength <= 0)
        return false;
    const long long consulted = std::min(
        {static_cast<long long>(tabulength), recorded_, static_cast<long long>(capacity())});
    const TabuWindow window = TabuWindow::of(p, count);
    const long long oldest = recorded_ - consulted;
    // With count 50 and p 48 the window is 45 to 49; starts 43 to 45 are tried, so an entry for
    // the end window 43 to 49 can match.
    const int lowest = std::max(0, window.last - (TabuWindow::MAX_SIZE - 1));
    for (int first = lowest; first <= window.first; first++) {
        if (first >= static_cast<int>(latest_.size()) || latestPass_[first] != pass_)
            continue;
        // oldest is at least 0, so a -1 link ends the walk, and at least recorded_ - capacity(),
        // so no overwritten slot is read.
        for (long long k = latest_[first]; k >= oldest;
             k = previous_[static_cast<std::size_t>(k % capacity())])
            if (matches(slots_[static_cast<std::size_t>(k % capacity())], candidate, window))
                return true;
    }
    return false;
}

bool TabuList::matches(const Entry& entry, const int* candidate, const TabuWindow& window) {
    if (!entry.window.covers(window))
        return false;
    for (int q = window.first; q <= window.last; q++)
        if (entry.nodes[q - entry.window.first] != candidate[q])
            return false;
    return true;
}
