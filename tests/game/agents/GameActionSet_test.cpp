/*
 * Checks how action names become numbers, how CreateGameActionSet turns those numbers into a
 * context template, and how a context made from it reads a pad. The fixture's input and set are
 * shared by each step: the creation adds a template to input and records its slot and handles in
 * set, and AddContext then needs that slot.
 */
#include "game/agents/GameActionSet.h"

#include "engine/kernel/InputPlatForm_Z.h"

#include <gtest/gtest.h>

namespace {

TEST(GameActions, NamesNumberInBlocksOfThirtyTwoOneAContext)
{
    struct Case {
        const char* name;
        int32_t number;
    };
    // MENU_VALI2 shows the block arithmetic: the block starts at 64 and the action is 16 further
    // on, which gives 80. Names without a number, the empty one included, give -1.
    const Case cases[] = {
        {"LEFT_ACTION", 0},  {"boost", 16},      {"PAD_DOWN", 32},      {"R_BACK", 39},       {"MENU_UP", 64},
        {"MENU_VALI2", 80},  {"NEXTCONTEXT1", -1}, {"END_CONTEXT", -1}, {"CAMERA_LEFT", -1}, {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindInputActionNumber(c.name), c.number) << c.name;
}

class GameActionSetTest : public ::testing::Test {
protected:
    GameActionSetTest()
    {
        input.Init();
        input.AddDevice();
    }
    InputAction& Action(int32_t context, const char* name)
    {
        // Numbers have gaps between the blocks but the set is packed, so a number must go through
        // IndexOfNumber first: 32 lies at index 18. The name must be one the set holds, because
        // the result is dereferenced.
        return *input.GetAction(context, GameActionSet::IndexOfNumber(FindInputActionNumber(name)));
    }

    InputPlatForm_Z input;
    GameActionSet set;
};

TEST_F(GameActionSetTest, TheSetHoldsItsActionsInNumberOrderWithTheirDeadZonesAndRepeats)
{
    CreateGameActionSet(input, set);
    ASSERT_TRUE(input.templates.IsUsed(set.templateNumber));
    const InputContext& made = input.templates[set.templateNumber];
    ASSERT_EQ(made.actions.size(), static_cast<size_t>(GameActionSet::kActionCount));
    EXPECT_EQ(made.active, 1);
    // The slot fills the bits above the low 16, so slot 1 would give 65536 and index 12 there the
    // handle 65548.
    EXPECT_EQ(made.idBase, set.templateNumber << 16);
    struct Case {
        int32_t index;
        int32_t channel;
        float deadZone;
        uint8_t repeats;
    };
    // Accelerate, handbrake, the first pad action, the nameless end of the first block, a menu
    // direction, a repeated menu action and one that is not.
    const Case cases[] = {{12, 12, 0.2f, 0}, {14, 14, 0.0f, 0}, {18, 32, 0.0f, 0}, {17, 17, 0.0f, 0},
                          {27, 64, 0.2f, 1}, {31, 68, 0.0f, 1}, {34, 71, 0.0f, 0}, {44, 81, 0.0f, 0}};
    // The channel is the action's number, not its index. Eighteen actions precede number 32 and 27
    // precede number 64, so index 44 is 64 + (44 - 27) = 81.
    for (const Case& c : cases) {
        const InputAction& action = made.actions[static_cast<size_t>(c.index)];
        EXPECT_EQ(action.channel, c.channel) << c.index;
        EXPECT_FLOAT_EQ(action.pressThreshold, c.deadZone) << c.index;
        EXPECT_FLOAT_EQ(action.analogLow, c.deadZone) << c.index;
        EXPECT_FLOAT_EQ(action.analogHigh, 0.9f) << c.index;
        EXPECT_EQ(action.repeatEnabled, c.repeats) << c.index;
        EXPECT_EQ(set.handles[c.index], c.index + made.idBase);
    }
}

TEST_F(GameActionSetTest, APlayersCopyReadsTheChannelOfEachActionsNumberOnItsPad)
{
    // A template taken and freed before: the set takes its slot again.
    input.templates.Remove(input.templates.Add());
    CreateGameActionSet(input, set);
    EXPECT_EQ(set.templateNumber, 0);
    const int32_t context = input.SetContextPad(0, input.AddContext(set.templateNumber, 0));
    input.devices[0].channels[12].value = 1.0f;
    input.devices[0].channels[33].value = 1.0f;
    // Below the 0.2 dead zone, so the value must read exactly 0 and not 0.1.
    input.devices[0].channels[0].value = 0.1f;
    input.UpdateInput(0.05f);
    EXPECT_FLOAT_EQ(Action(context, "ACCEL").value, 1.0f);
    EXPECT_EQ(Action(context, "ACCEL").pressed, 1);
    EXPECT_EQ(Action(context, "PAD_LEFT").down, 1);
    EXPECT_EQ(Action(context, "BRAKE").down, 0);
    EXPECT_FLOAT_EQ(Action(context, "LEFT_ACTION").value, 0.0f) << "inside the stick's dead zone";
}

} // namespace
