#ifndef TABU_WINDOW_H
#define TABU_WINDOW_H

// The positions around a sweep position whose nodes make up a tabu arrangement:
// 1 to 7 at the front (position 2 and before), the last seven at the end
// (position count - 1 and after), otherwise p - 3 to p + 2. Clipped to the
// positions 0 to count - 1 that the sequence holds.
struct TabuWindow {
    int first; // first position of the window
    int last;  // last position of the window (empty when below first)

    static TabuWindow of(int p, int count);

    int size() const { return last < first ? 0 : last - first + 1; }
    // Whether every position of other lies inside this window.
    bool covers(const TabuWindow& other) const {
        return first <= other.first && other.last <= last;
    }

    static constexpr int MAX_SIZE = 7; // positions of the largest window
};

#endif
