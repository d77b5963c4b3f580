/*
 * Pushes hub keys into a bounded history and reads them back oldest first, checking the limit of
 * eight and the newest entry's flag.
 */
#include "game/career/RecentHubHistory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Keys(const RecentHubHistory& history)
{
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < history.Count(); ++i)
        keys.push_back(history.At(i).key);
    return keys;
}

} // namespace

TEST(RecentHubHistory, KeepsTheEightNewestHubsAndARepeatedNewestOnlyFlagsItAgain)
{
    RecentHubHistory history;
    EXPECT_EQ(history.Newest(), nullptr);
    // Clearing the flag of an empty history must do nothing.
    history.ClearNewestFlag();
    for (int32_t key = 1; key <= 9; ++key)
        history.PushRecentEntry(key);
    EXPECT_EQ(Keys(history), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9})) << "the oldest is dropped";
    history.ClearNewestFlag();
    EXPECT_EQ(history.Newest()->flag, 0);
    history.PushRecentEntry(9);
    EXPECT_EQ(history.Count(), 8);
    EXPECT_EQ(history.Newest()->flag, 1) << "the newest again is flagged, not added";
    // Key 2 is the oldest here, so it moves to the end without a second copy.
    history.PushRecentEntry(2);
    EXPECT_EQ(Keys(history), (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9, 2})) << "an older hub comes again as new";
}
