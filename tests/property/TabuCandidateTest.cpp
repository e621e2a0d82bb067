// The tabu search writes its candidate only inside the window that the tabu
// test reads; the plain form copies the whole sequence first. The answers must
// agree for every position, sequence length and list of recorded arrangements.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "TabuList.h"
#include "TabuWindow.h"

namespace {

TEST(TabuCandidateProperty, TheWindowAloneDecidesTabuStatus) {
    std::mt19937 rng(3);
    long long tabu = 0, tests = 0;
    for (int k = 0; k < 400; k++) {
        const int count = std::uniform_int_distribution<int>(3, 30)(rng);
        std::uniform_int_distribution<int> node(0, 4); // few ids: arrangements repeat
        TabuList list(std::uniform_int_distribution<int>(1, 40)(rng));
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
            const bool a = list.isTabu(full.data(), count, i, length);
            ASSERT_EQ(a, list.isTabu(windowed.data(), count, i, length));
            tabu += a;
            tests++;
            list.record(seq.data(), count, std::uniform_int_distribution<int>(2, count - 1)(rng));
        }
    }
    EXPECT_GT(tabu, tests / 100);
}

} // namespace
