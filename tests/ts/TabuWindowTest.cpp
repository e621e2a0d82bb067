/*
 * Checks which positions TabuWindow::of covers for a sweep position in sequences of various
 * lengths, including ones too short for a full window.
 */
#include <gtest/gtest.h>

#include "TabuWindow.h"

namespace {

struct WindowCase {
    const char* name;
    int p, count;    // sweep position and sequence length
    int first, last; // expected window
};

// Up to position 2 the window is 1..7, from count - 1 on it is the last seven positions, and
// between them it is p - 3..p + 2, clipped to the sequence. With p 2 and count 3 both ends apply
// and the beginning wins: 1..2, not 0..2.
const WindowCase WINDOW_CASES[] = {
    {"begin", 2, 20, 1, 7},
    {"beginAtOne", 1, 20, 1, 7},
    {"firstMiddle", 3, 20, 0, 5},
    {"middle", 10, 20, 7, 12},
    {"lastMiddleClippedAtEnd", 18, 20, 15, 19},
    {"end", 19, 20, 13, 19},
    {"pastTheEnd", 20, 20, 13, 19},
    {"beginClippedOnShortSequence", 2, 4, 1, 3},
    {"endClippedOnShortSequence", 3, 4, 0, 3},
    {"pastTheEndOfShortSequence", 4, 4, 0, 3},
    {"middleClippedBothSides", 3, 5, 0, 4},
    {"beginOfThreePositions", 2, 3, 1, 2},
};

class TsTabuWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(TsTabuWindow, CoversTheClippedPositions) {
    const WindowCase& c = GetParam();
    const TabuWindow w = TabuWindow::of(c.p, c.count);
    EXPECT_EQ(w.first, c.first);
    EXPECT_EQ(w.last, c.last);
}

INSTANTIATE_TEST_SUITE_P(Ts, TsTabuWindow, ::testing::ValuesIn(WINDOW_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
