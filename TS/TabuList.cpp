#include "TabuList.h"

#include <algorithm>

TabuList::TabuList(int capacity) : slots_(static_cast<std::size_t>(capacity)), recorded_(0) {}

void TabuList::record(const int* sequence, int count, int p) {
    Entry& entry = slots_[static_cast<std::size_t>(recorded_ % capacity())];
    entry.window = TabuWindow::of(p, count);
    for (int k = 0; k < entry.window.size(); k++)
        entry.nodes[k] = sequence[entry.window.first + k];
    recorded_++;
}

bool TabuList::isTabu(const int* candidate, int count, int p, int tabulength) const {
    if (tabulength <= 0)
        return false;
    const long long consulted = std::min(
        {static_cast<long long>(tabulength), recorded_, static_cast<long long>(capacity())});
    const TabuWindow window = TabuWindow::of(p, count);
    for (long long k = recorded_ - consulted; k < recorded_; k++)
        if (matches(slots_[static_cast<std::size_t>(k % capacity())], candidate, window))
            return true;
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
