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

TEST_F(CreatureInGameTest, TheGameLogListsEachCreatureAgentWithItsRowHitPointsAndEffects)
{
    RecordingCreatureMove& move = NewCreature({3.0f, 0.0f, 4.0f});
    move.CacheAgentAndNode();
    move.agent->AddToWorld(game->GetHandle());
    PlayerMove_G& player = AddLocalPlayer({0.0f, 0.0f, 0.0f});
    player.CacheAgentAndNode();
    player.agent->AddToWorld(game->GetHandle());
    move.beyond15 = 0;
    move.groundMaterial = 1u << 16;
    move.moveFlags |= CreaturesMove_G::kOnGround;
    move.UpdateFootstepEffects(0.2f, 0, 0x80000000u);
    const std::string text = GameLogText(*module);
    EXPECT_NE(text.find("creature agents 2\n  creature agent Creatures_G row 3000 hit points 1 effects 1\n"
                        "  creature agent Player_G row 3000 hit points 1 effects 0 player\n"),
              std::string::npos)
        << text;
}

} // namespace
