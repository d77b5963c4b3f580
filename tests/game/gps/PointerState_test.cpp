/*
 * Checks the pointer record: how button masks held over several updates become press, repeat and
 * up states, and that positions are given out only while the record is enabled.
 */
#include "game/gps/PointerState.h"

#include <gtest/gtest.h>

TEST(MapPointer, AButtonHeldRepeatsEveryTenthOfASecond)
{
    PointerState pointer;
    pointer.enabled = 1;
    int32_t pressed = 0;
    int32_t repeats = 0;
    // The press is seen in a single frame. The repeats then fall near 0.1, 0.2 and 0.3 s, and the
    // run ends before a fourth at 0.4.
    for (int32_t frame = 0; frame < 21; ++frame) {   // 0.35 s at 60 updates a second
        pointer.Update({0.0f, 0.0f}, 1, 0, 1.0f / 60.0f);
        pressed += pointer.IsPressed(1) ? 1 : 0;
        repeats += pointer.IsRepeat(1) ? 1 : 0;
        EXPECT_FALSE(pointer.IsUp(1));
        EXPECT_TRUE(pointer.IsUp(2));
    }
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(repeats, 3);
    pointer.Update({0.0f, 0.0f}, 0, 0, 1.0f / 60.0f);
    EXPECT_TRUE(pointer.IsUp(1));
}

TEST(MapPointer, ADisabledRecordReportsNothing)
{
    PointerState pointer;
    pointer.Update({5.0f, 6.0f}, 1, 1, 0.5f);
    EXPECT_FALSE(pointer.Moved());
    EXPECT_FALSE(pointer.IsPressed(1));
    EXPECT_FALSE(pointer.IsPressed(2));
    Vec2f at;
    EXPECT_FALSE(pointer.GetPosition(at));
    EXPECT_FALSE(pointer.GetScaledPosition(at, 2.0f, 2.0f));
    pointer.enabled = 1;
    // Positions are fractions of the screen here: 0.5 of 640 is 320 and 0.25 of 480 is 120.
    pointer.Update({0.5f, 0.25f}, 0, 0, 0.5f);
    EXPECT_TRUE(pointer.Moved());
    ASSERT_TRUE(pointer.GetScaledPosition(at, 640.0f, 480.0f));
    EXPECT_FLOAT_EQ(at.x, 320.0f);
    EXPECT_FLOAT_EQ(at.y, 120.0f);
}
