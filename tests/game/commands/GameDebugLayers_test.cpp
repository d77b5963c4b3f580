/*
 * Checks that the layer command creates the front and back layers when they are missing and keeps
 * existing ones.
 */
#include "game/commands/GameDebugCommands.h"

#include "game/level/ModuleClasses.h"
#include "tests/support/ModuleFixture.h"

#include <gtest/gtest.h>

using GameDebugLayers = ModuleFixture;

TEST_F(GameDebugLayers, CreatGlobalInGameDatasMakesTheLayersThatDoNotResolveOnce)
{
    RegisterGameDebugCommands(*console);
    // Empty handles do not resolve, which forces the first run to create both layers.
    module->SetGlobalLayers(Handle_Z(), Handle_Z());
    ASSERT_TRUE(console.Run("CreatGlobalInGameDatas"));
    const Handle_Z front = module->GetFrontLayer();
    const Handle_Z back = module->GetBackLayer();
    EXPECT_NE(dynamic_cast<FrontGlobalInGameData_G*>(front.Get()), nullptr);
    EXPECT_NE(dynamic_cast<BackGlobalInGameData_G*>(back.Get()), nullptr);
    // Equal handles after a second run prove that nothing was replaced.
    ASSERT_TRUE(console.Run("CreatGlobalInGameDatas"));
    EXPECT_EQ(module->GetFrontLayer(), front);
    EXPECT_EQ(module->GetBackLayer(), back);
}
