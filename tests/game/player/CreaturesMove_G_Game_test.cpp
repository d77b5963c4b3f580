#include "game/module/GameLog.h"
#include "tests/game/player/CreatureFixture.h"

namespace {

class CreatureInGameTest : public CreatureFixture {};

TEST_F(CreatureInGameTest, TheObjectStepMovesACreatureWithTheFrameTime)
{
    RecordingCreatureMove& move = CreatureWithSphere({0.0f, 0.0f, 0.0f});
    ObjectsGame_Z* lists = game->GetObjectsGame();
    ASSERT_NE(lists, nullptr);
    lists->AddObject(move.GetHandle());
    lists->Activate();
    move.Activate();
    constexpr float kGameDt = 1.0f / 60.0f;
    for (int frame = 0; frame < 60; ++frame) {
        move.SetVelocity({1.0f, 0.0f, 0.0f});   // what a walking state commands each frame
        scheduler.Update(kGameDt);
    }
    EXPECT_NEAR(move.GetWorldPosition().x, 1.0f, 0.05f);
    EXPECT_NEAR(move.GetWorldPosition().z, 0.0f, 1e-4f);
    EXPECT_NEAR(move.estimatedVelocity.x, 1.0f, 0.05f) << "the estimate follows the node";
    EXPECT_EQ(move.fills, 60);
}

TEST_F(CreatureInGameTest, TheGameLogListsEachCreatureMover)
{
    RecordingCreatureMove& move = NewCreature({3.0f, 0.0f, 4.0f});
    game->GetObjectsGame()->AddObject(move.GetHandle());
    move.Update(1.0f / 60.0f);
    const std::string text = GameLogText(*module);
    EXPECT_NE(text.find("creature mover creature at 3.00 0.00 4.00 velocity 0.00 0.00 0.00 proximity 2"),
              std::string::npos)
        << text;
}

} // namespace
