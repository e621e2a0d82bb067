#ifndef LITERAL_TABU_LIST_H
#define LITERAL_TABU_LIST_H

// The tabu list in its plain first form, kept to check the fast one against: a
// ring of entries, and a tabu test that compares the candidate with every one of
// the most recent entries in turn.
#include <algorithm>
#include <vector>

#include "TabuWindow.h"

namespace literal {

class TabuList {
  public:
    explicit TabuList(int capacity) : slots_(static_cast<std::size_t>(capacity)) {}
    void clear() { recorded_ = 0; }
    void record(const int* sequence, int count, int p) {
        Entry& entry = slots_[static_cast<std::size_t>(recorded_ % capacity())];
        entry.window = TabuWindow::of(p, count);
        for (int k = 0; k < entry.window.size(); k++)
            entry.nodes[k] = sequence[entry.window.first + k];
        recorded_++;
    }
    bool isTabu(const int* candidate, int count, int p, int tabulength) const {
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
    int capacity() const { return static_cast<int>(slots_.size()); }

  private:
    struct Entry {
        TabuWindow window;
        int nodes[TabuWindow::MAX_SIZE];
    };
    static bool matches(const Entry& entry, const int* candidate, const TabuWindow& window) {
        if (!entry.window.covers(window))
            return false;
        for (int q = window.first; q <= window.last; q++)
            if (entry.nodes[q - entry.window.first] != candidate[q])
                return false;
        return true;
    }
    std::vector<Entry> slots_;
    long long recorded_ = 0;
};

} // namespace literal

#endif
