/*
 * Checks a pool of short-lived lights and one lasting player light, both held by the module and
 * hung as nodes in a game's world. Starting a flash returns the index of its pool entry, and that
 * entry keeps handles to a node and a light. UpdateFlashLights then recolours the light from the
 * elapsed share of its duration, through the strength curve of its mode. The entry's active mark
 * and the light's on flag go down together when the time has run out.
 */
#include "engine/world/Omni_Z.h"
#include "game/level/FlashLight.h"
#include "tests/support/ModuleFixture.h"

#include <cmath>

namespace {

TEST(FlashLightCurves, FadeTheBaseColourByMode)
{
    struct Case {
        int32_t mode;
        float t;
        float strength;
    };
    // The angle is a quarter of pi, whose sine is about 0.7071. Mode 1 at half time therefore
    // keeps about 71 percent of the colour, where the straight line of mode 0 keeps 50.
    const float quarterSine = std::sin(0.7853982f);
    // Mode 0 gives 1 - t. Mode 3 is dark at 0.07 and again at 0.22 and lit between and after them.
    // Modes outside the known set, here 7 and -1, keep full strength whatever the time.
    const Case cases[] = {
        {0, 0.5f, 0.5f},         {1, 0.5f, quarterSine}, {0, 0.0f, 1.0f}, {2, 1.0f, 0.0f},
        {3, 0.07f, 0.0f},        {3, 0.22f, 0.0f},       {7, 0.5f, 1.0f}, {-1, 0.9f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " t " << c.t);
        EXPECT_NEAR(FlashLightStrength(c.mode, c.t), c.strength, 1e-6f);
    }
    EXPECT_GT(FlashLightStrength(3, 0.15f), 0.9f) << "lit between the two blinks";
    EXPECT_GT(FlashLightStrength(3, 0.3f), 0.5f);
}

class FlashLightPoolTest : public ModuleFixture {
protected:
    FlashLightPoolTest() : game(MakeGame("TRACK")) {}

    // Looks the light up through its handle on each call. The check is an EXPECT because the
    // ASSERT forms need a function that returns void, so the index must belong to an entry whose
    // light still resolves.
    Omni_Z& LightOf(int32_t index)
    {
        Omni_Z* light = Get<Omni_Z>(module->FlashLights()[static_cast<uint32_t>(index)].light);
        EXPECT_NE(light, nullptr);
        return *light;
    }
    bool IsOn(int32_t index) { return (LightOf(index).flags & ScriptManager_G::kLightOn) != 0; }

    Game_Z& game;
    const Vec3f red{1.0f, 0.0f, 0.0f};
};

TEST_F(FlashLightPoolTest, AFlashHangsUnderTheWorldRootAndFadesAlongItsCurve)
{
    const int32_t index = module->StartFlashLight(game.GetHandle(), {3.0f, 1.0f, 2.0f}, red, 2.0f, 9.0f, 0, false);
    ASSERT_EQ(index, 0);
    const FlashLight& flash = module->FlashLights()[0];
    const auto* node = Get<Node_Z>(flash.node);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent, RootOf(game));
    EXPECT_FLOAT_EQ(node->GetWorldMatrix().Translation().x, 3.0f);
    EXPECT_EQ(node->object, &LightOf(index));
    EXPECT_TRUE(IsOn(index));
    EXPECT_FLOAT_EQ(LightOf(index).range, 9.0f);
    // The colour is computed before the step is added. This update therefore draws at 0 of 2
    // seconds and shows full red, and only the next one sees 1 of 2 seconds and shows half.
    module->UpdateFlashLights(1.0f);
    EXPECT_FLOAT_EQ(LightOf(index).colour[0], 1.0f) << "full colour at the start";
    module->UpdateFlashLights(0.5f);
    EXPECT_FLOAT_EQ(LightOf(index).colour[0], 0.5f) << "half its colour at half its duration";
    EXPECT_FLOAT_EQ(LightOf(index).colour[1], 0.0f);
}

TEST_F(FlashLightPoolTest, AFlashIsLitWhenItsTimeIsUpAndOutTheFrameAfter)
{
    const int32_t index = module->StartFlashLight(game.GetHandle(), {}, red, 1.0f, 5.0f, 1, false);
    // With a duration of 1 and steps of 0.5, the first three updates see elapsed times of 0, 0.5
    // and 1.0, and the last of these still lights the flash. The fourth sees 1.5, which is past
    // the end, and switches it off.
    module->UpdateFlashLights(0.5f);
    module->UpdateFlashLights(0.5f);
    module->UpdateFlashLights(0.5f);
    EXPECT_TRUE(IsOn(index)) << "elapsed equal to the duration still lights it";
    EXPECT_EQ(module->FlashLights()[0].active, 1);
    module->UpdateFlashLights(0.5f);
    EXPECT_FALSE(IsOn(index));
    EXPECT_EQ(module->FlashLights()[0].active, 0);

    const Handle_Z light = module->FlashLights()[0].light;
    // A finished entry is taken again together with the light it already has, so the pool does not
    // grow. While entry 0 is active, the next flash has to open entry 1.
    EXPECT_EQ(module->StartFlashLight(game.GetHandle(), {}, red, 1.0f, 5.0f, 0, false), 0) << "the free entry is reused";
    EXPECT_EQ(module->FlashLights().GetCount(), 1u);
    EXPECT_EQ(module->FlashLights()[0].light, light);
    EXPECT_EQ(module->StartFlashLight(game.GetHandle(), {}, red, 1.0f, 5.0f, 0, false), 1);
}

// A zero duration must neither divide the elapsed time nor end the flash. After five updates of 10
// the light is still on at full colour.
TEST_F(FlashLightPoolTest, ADurationOfZeroKeepsTheFullColour)
{
    const int32_t index = module->StartFlashLight(game.GetHandle(), {}, red, 0.0f, 5.0f, 0, false);
    for (int i = 0; i < 5; ++i)
        module->UpdateFlashLights(10.0f);
    EXPECT_TRUE(IsOn(index));
    EXPECT_FLOAT_EQ(LightOf(index).colour[0], 1.0f);
}

TEST_F(FlashLightPoolTest, AnEntryWhoseLightWasSweptIsSkipped)
{
    module->StartFlashLight(game.GetHandle(), {}, red, 1.0f, 5.0f, 0, false);
    // The node lets go of the light before it is deleted, so it does not keep pointing at a
    // destroyed object. The pool entry still holds the dead handle, and that is the case under
    // test.
    Get<Node_Z>(module->FlashLights()[0].node)->SetObject(nullptr);
    classes->Delete(module->FlashLights()[0].light, false);
    module->UpdateFlashLights(0.5f);
    EXPECT_FLOAT_EQ(module->FlashLights()[0].elapsed, 0.0f);
    EXPECT_EQ(module->FlashLights()[0].active, 1);
}

TEST_F(FlashLightPoolTest, TheVisibleFormSetsAndTheHiddenFormClearsTheMask)
{
    constexpr uint32_t kMask = 0x100u;
    // The index -1 asks for an entry to be chosen. The later call passes the returned index and so
    // sets up the same light again, which shows that bits from the first form are cleared and not
    // only added to.
    const int32_t index = module->StartFlashLightEx(game.GetHandle(), -1, {}, red, 1.0f, 5.0f, 0, true, true, true, kMask);
    const uint32_t shown = LightOf(index).flags;
    EXPECT_EQ(shown & kMask, kMask);
    EXPECT_EQ(shown & (ScriptManager_G::kLightHiddenA | ScriptManager_G::kLightHiddenB), 0u);
    EXPECT_NE(shown & ScriptManager_G::kLightFirstPriority, 0u);
    EXPECT_NE(shown & ScriptManager_G::kLightFlagB, 0u);
    EXPECT_EQ(shown & ScriptManager_G::kLightSecondPriority, 0u) << "cleared even though flagA asked for it";
    module->StartFlashLightEx(game.GetHandle(), index, {}, red, 1.0f, 5.0f, 0, true, false, false, kMask);
    const uint32_t hidden = LightOf(index).flags;
    EXPECT_EQ(hidden & kMask, 0u);
    EXPECT_NE(hidden & ScriptManager_G::kLightHiddenA, 0u);
    EXPECT_EQ(hidden & ScriptManager_G::kLightFirstPriority, 0u);
    EXPECT_NE(hidden & ScriptManager_G::kLightSecondPriority, 0u);
}

TEST_F(FlashLightPoolTest, ThePlayerLightIsMadeOnceAndSwitched)
{
    const Handle_Z light = module->GetPlayerLight();
    const Handle_Z node = module->GetPlayerLightNode();
    ASSERT_NE(Get<Omni_Z>(light), nullptr) << "made when the game was set up";
    EXPECT_EQ(Get<Node_Z>(node)->parent, RootOf(game));
    EXPECT_EQ(Get<Omni_Z>(light)->flags & ScriptManager_G::kLightOn, 0u);
    // Announces the same game again. The handles must stay the same, because a second light would
    // leave the first one in the world with nothing to switch it.
    module->OnGameCreated(game.GetHandle());
    EXPECT_EQ(module->GetPlayerLight(), light);
    EXPECT_EQ(module->GetPlayerLightNode(), node);
    module->SwitchPlayerLight(true);
    EXPECT_NE(Get<Omni_Z>(light)->flags & ScriptManager_G::kLightOn, 0u);

    Node_Z& other = MakeNode(nullptr);
    module->MovePlayerLight(other.GetHandle());
    EXPECT_EQ(Get<Node_Z>(node)->parent, &other);
}

} // namespace
