// The tabu list against its plain first form, and the tabu search's candidate
// written only inside the window that the tabu test reads (the plain form
// copies the whole sequence first): the answers must agree for every position,
// sequence length, list length and list of recorded arrangements.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "LiteralTabuList.h"
#include "TabuList.h"
#include "TabuWindow.h"

namespace {

TEST(TabuCandidateProperty, TheWindowAloneDecidesTabuStatus) {
    std::mt19937 rng(3);
    long long tabu = 0, tests = 0;
    for (int k = 0; k < 400; k++) {
        const int count = std::uniform_int_distribution<int>(3, 30)(rng);
        std::uniform_int_distribution<int> node(0, 4); // few ids: arrangements repeat
        const int capacity = std::uniform_int_distribution<int>(1, 40)(rng);
        TabuList list(capacity);
        literal::TabuList plain(capacity);
        std::vector<int> seq(count);
        for (int step = 0; step < 200; step++) {
            for (int& x : seq)
                if (std::uniform_int_distribution<int>(0, 5)(rng) == 0)
                    x = node(rng);
            const int i = std::uniform_int_distribution<int>(2, count - 1)(rng);
            // The plain candidate: the whole sequence with i - 1 and i exchanged.
            std::vector<int> full = seq;
            std::swap(full[i - 1], full[i]);
            // The fast one: garbage outside the window.
            std::vector<int> windowed(count, -7);
            const TabuWindow w = TabuWindow::of(i, count);
            for (int q = w.first; q <= w.last; q++)
                windowed[q] = seq[q];
            windowed[i - 1] = seq[i];
            windowed[i] = seq[i - 1];
            const int length = std::uniform_int_distribution<int>(-1, 50)(rng);
            const bool a = plain.isTabu(full.data(), count, i, length);
            ASSERT_EQ(a, list.isTabu(full.data(), count, i, length));
            ASSERT_EQ(a, list.isTabu(windowed.data(), count, i, length));
            tabu += a;
            tests++;
            const int at = std::uniform_int_distribution<int>(2, count - 1)(rng);
            list.record(seq.data(), count, at);
            plain.record(seq.data(), count, at);
            if (std::uniform_int_distribution<int>(0, 60)(rng) == 0) {
                list.clear();
                plain.clear();
            }
        }
    }
    EXPECT_GT(tabu, tests / 100);
}

} // namespace
