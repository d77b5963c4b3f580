/*
 * Runs InputDefAdd lines through a test console and reads back the pair of pad controls tied to
 * each channel; unused places read -1.
 */
#include "game/commands/GameInputCommands.h"

#include "engine/kernel/InputPlatForm_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

namespace {

TEST(GameInputCommands, InputDefAddDrivesAnActionsChannelFromTheNamedPadControls)
{
    TestConsole console;
    RegisterGameInputCommands(*console);
    InputPlatForm_Z input;
    // The console lines name no input object, so this one stands in the global slot while they
    // run.
    ScopedSlot<InputPlatForm_Z> slot{gData.inputManager, &input};
    input.Init();
    EXPECT_TRUE(console.Run("InputDefAdd ACCEL RT A"));
    EXPECT_TRUE(console.Run("InputDefAdd pad_left LEFT"));
    // An unknown control name still answers true and leaves channel 13 at -1, -1; an unknown
    // action fails.
    EXPECT_TRUE(console.Run("InputDefAdd BRAKE NOSUCH"));
    EXPECT_FALSE(console.Run("InputDefAdd CAMERA_LEFT LB")) << "not an action of the table";
    EXPECT_FALSE(console.Run("InputDefAdd"));
    struct Case {
        int32_t channel;
        int32_t first;
        int32_t second;
    };
    // Channel 12 (accelerate) reads RT (7) and A (0), channel 33 (pad left) LEFT (12), brake none.
    for (const Case c : {Case{12, 7, 0}, Case{33, 12, -1}, Case{13, -1, -1}, Case{4, -1, -1}}) {
        EXPECT_EQ(input.GetPadControlEntry(c.channel).first, c.first) << c.channel;
        EXPECT_EQ(input.GetPadControlEntry(c.channel).second, c.second) << c.channel;
    }
}

} // namespace
