/*
 * Checks how a camera blend weight runs down to zero and when it may be set by hand.
 */
#include "engine/play/CameraBlendTimer.h"

#include <gtest/gtest.h>

TEST(CameraBlend, ResetStartsATwoSecondBlendFromOneToZero)
{
    CameraBlendTimer timer;
    Camera_ResetBlend(timer, true);
    EXPECT_EQ(timer.weight, 1.0f);
    EXPECT_FALSE(timer.TrySetWeight(0.3f));
    timer.Update(0.5f);
    EXPECT_FLOAT_EQ(timer.weight, 0.75f);
    // A reset while blending keeps the weight and starts over.
    Camera_ResetBlend(timer, false);
    EXPECT_FLOAT_EQ(timer.weight, 0.75f);
    // The blend starts over from 0.75, and a step longer than its two seconds stops the weight at
    // exactly 0.
    timer.Update(2.5f);
    EXPECT_EQ(timer.weight, 0.0f);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_TRUE(timer.TrySetWeight(0.3f));
    EXPECT_EQ(timer.weight, 0.3f);
    Camera_ResetBlend(timer, false);
    EXPECT_EQ(timer.weight, 0.0f);
    timer.Stop();
    timer.Update(1.0f);
    EXPECT_EQ(timer.weight, 0.0f);
}
