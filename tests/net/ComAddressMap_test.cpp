#include "net/ComAddressMap.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<uint8_t, 16> Address(uint32_t n)
{
    std::array<uint8_t, 16> a{};
    a[0] = 2;
    a[2] = static_cast<uint8_t>(n >> 8);
    a[3] = static_cast<uint8_t>(n);
    a[4] = 127;
    a[7] = 1;
    return a;
}

} // namespace

TEST(ComAddressMap, FindsEveryAddressThroughTombstonesAndRebuilds)
{
    ComAddressMap map;
    EXPECT_EQ(map.Find(Address(1).data()), 0);
    EXPECT_FALSE(map.Remove(Address(1).data()));
    map.Insert(Address(1).data(), 5);
    EXPECT_EQ(map.SlotCount(), 32u) << "the first insert makes 32 slots";
    for (uint32_t n = 2; n <= 200; ++n)
        map.Insert(Address(n).data(), static_cast<int32_t>(n + 4));
    EXPECT_EQ(map.Count(), 200u);
    EXPECT_GE(map.SlotCount(), 256u);
    for (uint32_t n = 1; n <= 200; n += 2)
        EXPECT_TRUE(map.Remove(Address(n).data()));
    for (uint32_t n = 1; n <= 200; ++n)
        EXPECT_EQ(map.Find(Address(n).data()), n % 2 == 1 ? 0 : static_cast<int32_t>(n + 4)) << n;
    // Removing and adding many times fills the table with tombstones until it rebuilds.
    for (uint32_t round = 0; round < 20; ++round)
        for (uint32_t n = 1000; n < 1050; ++n) {
            map.Insert(Address(n).data(), 7);
            map.Remove(Address(n).data());
        }
    EXPECT_EQ(map.Count(), 100u);
    EXPECT_EQ(map.Find(Address(200).data()), 204);
    map.Insert(Address(200).data(), 9);
    EXPECT_EQ(map.Find(Address(200).data()), 9) << "a second insert replaces the id";
    EXPECT_EQ(map.Count(), 100u);
}
