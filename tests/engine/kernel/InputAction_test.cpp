/*
 * Drives one input action from one channel of one device, frame by frame, and checks what the
 * action derives from the raw value: the mapped analog value, the press, hold and release states,
 * the repeat and the smoothing.
 */
#include "engine/kernel/InputAction.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct InputActionFixture : ::testing::Test {
    DynArray_Z<InputDevice> devices;
    InputAction action;

    void SetUp() override
    {
        // The only device has index 0, so the index 1 used in the last test lies just past the
        // end.
        devices.AddZeroed();
        devices[0].Reset();
        action.device = 0;
        action.channel = 3;
    }
    // One frame: the raw value has to be in the channel before the action reads it.
    void Step(float raw, float dt = 0.02f)
    {
        devices[0].channels[3].value = raw;
        action.Update(devices, dt);
    }
};

TEST(InputActionDefaults, ANewActionHasNoDeviceAndTheUsualThresholds)
{
    const InputAction action;
    EXPECT_EQ(action.device, -1);
    EXPECT_EQ(action.channel, -1);
    EXPECT_FLOAT_EQ(action.pressThreshold, 0.5f);
    EXPECT_FLOAT_EQ(action.analogLow, 0.2f);
    EXPECT_FLOAT_EQ(action.analogHigh, 0.9f);
    EXPECT_FLOAT_EQ(action.repeatDelay, 0.4f);
    EXPECT_FLOAT_EQ(action.repeatPeriod, 0.08f);
    EXPECT_FLOAT_EQ(action.smoothing, 1.1f);
}

TEST_F(InputActionFixture, AnalogThresholdsMapTheChannel)
{
    // The range from 0.2 to 0.9 is stretched to 0 to 1 and clamped: 0.55 gives (0.55 - 0.2) / 0.7
    // = 0.5, and -1 gives 0.
    const struct { float raw, value; } cases[] = {{0.0f, 0.0f}, {0.19f, 0.0f}, {0.2f, 0.0f}, {0.55f, 0.5f},
                                                  {0.9f, 1.0f}, {1.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const auto& c : cases) {
        Step(c.raw);
        EXPECT_NEAR(action.value, c.value, 1e-5f) << c.raw;
    }
}

TEST_F(InputActionFixture, PressAndReleaseLastOneFrameAndHoldTimeGrows)
{
    Step(1.0f);
    EXPECT_EQ(action.pressed, 1);
    EXPECT_EQ(action.down, 1);
    Step(1.0f);
    EXPECT_EQ(action.pressed, 0);
    EXPECT_EQ(action.down, 1);
    // The frame of the press counts too: two frames of 0.02 make 0.04.
    EXPECT_NEAR(action.holdTime, 0.04f, 1e-6f);
    Step(0.0f);
    EXPECT_EQ(action.released, 1);
    EXPECT_EQ(action.down, 0);
    EXPECT_EQ(action.holdTime, 0.0f);
    Step(0.0f);
    EXPECT_EQ(action.released, 0);
}

TEST_F(InputActionFixture, RepeatFiresAfterTheDelayThenEveryPeriod)
{
    // Times that add up exactly in binary, so the frames are certain.
    action.repeatEnabled = 1;
    action.repeatDelay = 0.5f;
    action.repeatPeriod = 0.125f;
    std::vector<int> activeFrames;
    for (int frame = 0; frame < 60; ++frame) {
        Step(1.0f, 1.0f / 64.0f);
        if (action.active)
            activeFrames.push_back(frame);
    }
    // The press, then the delay later, then every period.
    const std::vector<int> expected = {0, 32, 40, 48, 56};
    EXPECT_EQ(activeFrames, expected);
}

TEST_F(InputActionFixture, ASmoothedChannelSlidesAtTheSmoothingRate)
{
    devices[0].channels[3].smooth = 1;
    devices[0].channels[3].value = 1.0f;
    action.Update(devices, 0.5f);
    // The rate is 1.1 a second, so half a second moves the value by 0.55. The slide applies to the
    // mapped value; mapping a slid raw value of 0.55 would give 0.5.
    EXPECT_NEAR(action.value, 0.55f, 1e-5f);
    action.Update(devices, 0.5f);
    // A further 0.55 would make 1.1, but the slide stops at its target.
    EXPECT_NEAR(action.value, 1.0f, 1e-5f);
}

TEST_F(InputActionFixture, AnActionWithoutADeviceOrPastTheDevicesDoesNothing)
{
    for (int32_t device : {-1, 1}) {
        action.device = device;
        Step(1.0f);
        EXPECT_EQ(action.value, 0.0f);
        EXPECT_EQ(action.pressed, 0);
    }
}

} // namespace
