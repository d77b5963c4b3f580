#include "engine/kernel/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

// The advice is a hint: whatever the system makes of it, the memory holds what is written in it.
TEST(LargePages, RoomReservedOnThemHoldsWhatIsWrittenAndKeepsWhatWasThere)
{
    std::vector<uint32_t> values{7u, 8u, 9u};
    ReserveOnLargePages(values, size_t{3} << 20);
    ASSERT_GE(values.capacity(), size_t{3} << 20);
    EXPECT_EQ(values, (std::vector<uint32_t>{7u, 8u, 9u}));
    values.resize(values.capacity());
    std::iota(values.begin() + 3, values.end(), 10u);
    EXPECT_EQ(values[3], 10u);
    EXPECT_EQ(values.back(), static_cast<uint32_t>(values.size() + 6));
}

TEST(LargePages, AdviceOnNoMemoryOrLessThanABlockChangesNothing)
{
    AdviseLargePages(nullptr, size_t{1} << 22);
    std::vector<uint8_t> bytes(100, 5);
    AdviseLargePages(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, std::vector<uint8_t>(100, 5));
}
