#include "worldgen/terrain/DrawCommandQueue.h"

#include <gtest/gtest.h>

TEST(DrawCommandQueue, DrawItemCapacityStopsAtWhatSixteenBitLinksNumber)
{
    struct Case {
        int32_t requested;
        int32_t capacity;
        int32_t room;
    };
    const Case cases[] = {{5888, 5888, 5887}, {70000, 65531, 65530}, {1, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        DrawCommandQueue queue;
        queue.SizeDrawItems(c.requested);
        EXPECT_EQ(queue.DrawItemCapacity(), c.capacity) << c.requested;
        EXPECT_EQ(queue.DrawItemRoom(), c.room) << c.requested;
    }
}
