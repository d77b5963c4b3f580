/*
 * Checks how world coordinates become 16-bit box corners and what the built-in hub set holds. The
 * second test leans on the first: it recomputes a hub's stored box with the same quantizer, then
 * looks the hub up through the cell grid.
 */
#include "worldgen/roads/StockHubs.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(StockHubs, QuantizingHalvesRoundsHalfAwayFromZeroAndClamps)
{
    // The result is half the coordinate: 3 gives 1.5 and becomes 2, 4.9 gives 2.45 and also
    // becomes 2. 65534 lands exactly on the upper limit, and NaN takes the lower one.
    const struct {
        float x;
        int16_t q;
    } cases[] = {{0.0f, 0}, {3.0f, 2}, {-3.0f, -2}, {5.0f, 3}, {-5.0f, -3}, {4.9f, 2},
                 {65534.0f, 32767}, {70000.0f, 32767}, {-65536.0f, -32768}, {-1e9f, -32768}, {NAN, -32768}};
    for (const auto& c : cases)
        EXPECT_EQ(QuantizeCoordToInt16(c.x), c.q) << c.x;
}

TEST(StockHubs, TheDefaultStoreHoldsTwentyHubsBoxed425AroundThem)
{
    StockHubs store;
    // Building replaces what the store held; a surviving hub would upset the count of 20.
    store.AddHub(1.0f, 2.0f);
    store.BuildDefaultHubs();
    ASSERT_EQ(store.GetNbItems(), 20);
    const float first[2] = {-52240.0f, -57274.0f};
    EXPECT_FLOAT_EQ(store.Hub(0).x, first[0]);
    EXPECT_FLOAT_EQ(store.Hub(0).z, first[1]);
    EXPECT_FLOAT_EQ(store.Hub(19).x, 553.0f);
    for (int32_t i = 0; i < store.GetNbItems(); ++i) {
        const HubRecord& hub = store.Hub(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(hub.kind, 3);
        EXPECT_FLOAT_EQ(hub.innerRadius, 125.0f);
        EXPECT_FLOAT_EQ(hub.outerRadius, 300.0f);
        EXPECT_EQ(store.GetItemBox(i), hub.box);
        EXPECT_EQ(hub.box[0], QuantizeCoordToInt16(hub.x - 425.0f));
        EXPECT_EQ(hub.box[1], QuantizeCoordToInt16(hub.z - 425.0f));
        EXPECT_EQ(hub.box[2], QuantizeCoordToInt16(hub.x + 425.0f));
        EXPECT_EQ(hub.box[3], QuantizeCoordToInt16(hub.z + 425.0f));
        uint32_t count = 0;
        EXPECT_NE(store.GetCellItems(hub.x, hub.z, count), nullptr);
        EXPECT_GE(count, 1u);
    }
    EXPECT_EQ(store.Hub(1).box[0], -25658);   // (-50890 - 425) / 2 = -25657.5, away from zero
    store.Clear();
    EXPECT_EQ(store.GetNbItems(), 0);
}
