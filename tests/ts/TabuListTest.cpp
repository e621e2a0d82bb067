/*
 * Checks when a TabuList calls a candidate arrangement tabu. A test records windows of a sequence
 * around a sweep position and then asks isTabu about a sequence, a position and a list length. An
 * entry matches only if it recorded every position of the candidate's window and holds the same
 * nodes there. The tests also cover how many recent entries count, how a full list reuses slots
 * and what clear resets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TabuList.h"

namespace {

// Positions 0..11 of a sequence; the middle window of 6 is positions 3..8.
const std::vector<int> SEQUENCE = {0, 5, 3, 8, 0, 1, 9, 2, 0, 7, 4, 6};
const int COUNT = static_cast<int>(SEQUENCE.size());

// Works on a copy, so SEQUENCE stays as it is. Position i changes places with the one before it,
// so i must be at least 1.
std::vector<int> exchanged(std::vector<int> s, int i) {
    std::swap(s[i - 1], s[i]);
    return s;
}

TEST(TsTabuList, EmptyListFindsNothingTabu) {
    TabuList list(10);
    EXPECT_FALSE(list.isTabu(SEQUENCE.data(), COUNT, 6, 5));
}

TEST(TsTabuList, EntryWithTheCandidatesNodesMakesItTabu) {
    TabuList list(10);
    list.record(SEQUENCE.data(), COUNT, 6);
    EXPECT_TRUE(list.isTabu(SEQUENCE.data(), COUNT, 6, 5));
}

TEST(TsTabuList, EntryDifferingAtOnePositionDoesNotMatch) {
    TabuList list(10);
    list.record(SEQUENCE.data(), COUNT, 6);
    // The exchange at 6 changes positions 5 and 6, both inside the window 3..8. The temporary
    // vector lives until the call has returned.
    EXPECT_FALSE(list.isTabu(exchanged(SEQUENCE, 6).data(), COUNT, 6, 5));
}

TEST(TsTabuList, DifferencesOutsideTheCandidatesWindowDoNotCount) {
    TabuList list(10);
    list.record(SEQUENCE.data(), COUNT, 6); // positions 3..8
    std::vector<int> candidate = SEQUENCE;
    // Positions 2 and 9 are the direct neighbours of the window 3..8, so a window one position too
    // wide would fail here.
    candidate[2] = 99;
    candidate[9] = 99;
    EXPECT_TRUE(list.isTabu(candidate.data(), COUNT, 6, 5));
}

TEST(TsTabuList, WindowInsideARecordedWindowMatches) {
    TabuList list(10);
    list.record(SEQUENCE.data(), COUNT, 11);                // end window: positions 5..11
    EXPECT_TRUE(list.isTabu(SEQUENCE.data(), COUNT, 8, 5)); // middle: 5..10
}

TEST(TsTabuList, PositionsTheEntryDidNotRecordNeverMatch) {
    TabuList list(10);
    list.record(SEQUENCE.data(), COUNT, 7); // positions 4..9
    // Positions 3..8 agree where both windows meet, but 3 was not recorded.
    EXPECT_FALSE(list.isTabu(SEQUENCE.data(), COUNT, 6, 5));
}

TEST(TsTabuList, EntryOfALongerSequenceMatchesItsClippedWindow) {
    TabuList list(10);
    list.record(SEQUENCE.data(), COUNT, 2); // positions 1..7
    // After a route removal the sequence holds 5 positions: the window is 0..4
    // at position 3, and position 0 was not recorded.
    EXPECT_FALSE(list.isTabu(SEQUENCE.data(), 5, 3, 5));
    // At position 2 the window is 1..4, all recorded.
    EXPECT_TRUE(list.isTabu(SEQUENCE.data(), 5, 2, 5));
}

TEST(TsTabuList, OnlyTheTabulengthMostRecentEntriesAreConsulted) {
    TabuList list(10);
    list.record(SEQUENCE.data(), COUNT, 6);
    // The exchange at 9 changes positions 8 and 9, and the window recorded there is 6..11. These
    // two entries therefore cannot match a candidate at 6, which needs 3..8; only the first entry
    // can, and it is the third most recent.
    const std::vector<int> other = exchanged(SEQUENCE, 9);
    list.record(other.data(), COUNT, 9);
    list.record(other.data(), COUNT, 9);
    EXPECT_FALSE(list.isTabu(SEQUENCE.data(), COUNT, 6, 2));
    EXPECT_TRUE(list.isTabu(SEQUENCE.data(), COUNT, 6, 3));
    // A length beyond the number of entries simply takes in all of them.
    EXPECT_TRUE(list.isTabu(SEQUENCE.data(), COUNT, 6, 1000));
}

TEST(TsTabuList, TabulengthZeroOrNegativeMakesNothingTabu) {
    TabuList list(10);
    list.record(SEQUENCE.data(), COUNT, 6);
    EXPECT_FALSE(list.isTabu(SEQUENCE.data(), COUNT, 6, 0));
    EXPECT_FALSE(list.isTabu(SEQUENCE.data(), COUNT, 6, -3));
}

TEST(TsTabuList, FullRingReusesTheOldestSlot) {
    TabuList list(2);
    // Inside the window 3..8 the three arrangements differ: the second at position 8, the third at
    // positions 6 and 7. Each lookup can thus match only its own entry.
    const std::vector<int> second = exchanged(SEQUENCE, 9);
    const std::vector<int> third = exchanged(SEQUENCE, 7);
    list.record(SEQUENCE.data(), COUNT, 6);
    list.record(second.data(), COUNT, 6);
    list.record(third.data(), COUNT, 6);
    // The count goes on past the capacity of 2, as it tells how many were recorded and not how
    // many are still held.
    EXPECT_EQ(list.recorded(), 3);
    EXPECT_FALSE(list.isTabu(SEQUENCE.data(), COUNT, 6, 3)); // overwritten
    EXPECT_TRUE(list.isTabu(second.data(), COUNT, 6, 3));
    EXPECT_TRUE(list.isTabu(third.data(), COUNT, 6, 3));
}

TEST(TsTabuList, ClearStartsAnEmptyPass) {
    TabuList list(10);
    list.record(SEQUENCE.data(), COUNT, 6);
    list.clear();
    EXPECT_EQ(list.recorded(), 0);
    EXPECT_FALSE(list.isTabu(SEQUENCE.data(), COUNT, 6, 5));
}

} // namespace
