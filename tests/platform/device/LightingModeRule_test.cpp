/*
 * Checks two small lighting rules by table: which mode a request ends in given the maps present,
 * and how many passes a light count allows.
 */
#include "platform/device/LightingModeRule.h"

#include <gtest/gtest.h>

TEST(LightingModeRule, RequestedModesResolveAgainstTheRadiosityAndShadowMaps)
{
    struct Case {
        uint8_t requested;
        bool radiosity;
        bool shadow;
        uint8_t result;
    };
    // Without radiosity, modes 0, 2 and 4 become 1, 3 and 5; without shadow, 4, 5 and 7 become 0,
    // 1 and 6. Lacking both, 4 ends as 1.
    const Case cases[] = {
        {0, true, false, 0}, {0, false, true, 1},  {2, true, false, 2},  {2, false, false, 3},
        {4, true, true, 4},  {4, true, false, 0},  {4, false, true, 5},  {4, false, false, 1},
        {5, true, true, 5},  {5, true, false, 1},  {7, false, true, 7},  {7, true, false, 6},
        {1, true, true, 1},  {3, false, false, 3}, {6, true, true, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveLightingMode(c.requested, c.radiosity, c.shadow), c.result)
            << int(c.requested) << " " << c.radiosity << " " << c.shadow;
}

TEST(LightingModeRule, MultiLightPassesGrowWithTheLightCount)
{
    // Up to five lights this is lights / 2 + 1; six and seven give 1 again.
    const int32_t expected[] = {1, 1, 2, 2, 3, 3, 1, 1};
    for (uint16_t lights = 0; lights < 8; ++lights)
        EXPECT_EQ(MultiLightPassLimit(lights), expected[lights]) << lights;
}
