/*
 * Runs creature movers inside a live game instead of stepping them alone. The movement tests add a
 * mover to the game's object lists, activate the lists and then the mover, and let the scheduler
 * step frames of 1/60 s. Before each frame a velocity is commanded, and afterwards the test reads
 * the node's position and the on-ground flag. The ground is either a box object or a sloped
 * terrain that the test installs, because the fixture starts without a generated world. The last
 * two tests set up movers and agents and search the game log for exact text.
 */
#include "game/commands/GameLog.h"
#include "engine/world/GenWorld_Z.h"
#include "game/player/Enemies_G.h"
#include "tests/game/player/CreatureFixture.h"
#include "tests/support/MoverScene.h"

namespace {

/// Generated terrain that rises 1 unit for every 10 along x.
class RisingTerrain : public GenWorld_Z {
public:
    // The height depends on x alone: x = 100 gives 10 and x = 102 gives 10.2, whatever the second
    // coordinate is.
    float ComputeTerrainAltitude(float x, float) const override { return 0.1f * x; }
};

class CreatureInGameTest : public CreatureFixture {
protected:
    CreatureInGameTest()
    {
        // The class must be registered before a test can create the terrain by its name.
        classes->RegisterClass("GenWorld_Z", "RisingTerrain", &Construct<RisingTerrain>);
        // The fixture's generated world loaded no terrain and could answer no altitude: the world
        // is a plain one unless a test gives it a terrain of its own.
        Get<World_Z>(game->GetWorld())->resources.generatedWorld = Handle_Z();
    }

    /// An enemy (it falls with its own gravity) at the point, its body sphere on its feet, stepped
    /// by the game's object lists.
    RecordingCreatureMove& SteppedEnemy(const Vec3f& at)
    {
        RecordingCreatureMove& move = NewCreature(at, "Enemies_G");
        auto* object = Get<Object_Z>(classes->NewObjectAutoName("Object_Z"));
        // Entry 1 is the height of the sphere's centre and entry 3 its radius. With both at 0.3
        // the lowest point of the sphere lies at the node's origin, so a creature that stands on a
        // floor has its node at the floor's height.
        object->bounds[1] = 0.3f;
        object->bounds[3] = 0.3f;
        move.GetNode()->SetObject(object);
        move.GetNode()->Update();
        move.CacheAgentAndNode();
        ObjectsGame_Z* lists = game->GetObjectsGame();
        lists->AddObject(move.GetHandle());
        lists->Activate();
        move.Activate();
        return move;
    }

    /// One frame in which the creature's state commands that horizontal velocity.
    void Frame(RecordingCreatureMove& move, const Vec3f& walk)
    {
        // The command comes first, so the frame that the scheduler then steps already has its
        // velocity.
        move.WalkStep(walk, kGameDt);
        scheduler.Update(kGameDt);
    }

    static constexpr float kGameDt = 1.0f / 60.0f;
};

TEST_F(CreatureInGameTest, TheObjectStepMovesACreatureWithTheFrameTime)
{
    RecordingCreatureMove& move = CreatureWithSphere({0.0f, 0.0f, 0.0f});
    ObjectsGame_Z* lists = game->GetObjectsGame();
    ASSERT_NE(lists, nullptr);
    lists->AddObject(move.GetHandle());
    lists->Activate();
    move.Activate();
    // 60 frames of 1/60 s at 1 unit per second cover 1 unit. The tolerance of 0.05 is the way
    // covered in three frames.
    for (int frame = 0; frame < 60; ++frame) {
        move.SetVelocity({1.0f, 0.0f, 0.0f});   // what a walking state commands each frame
        scheduler.Update(kGameDt);
    }
    EXPECT_NEAR(move.GetWorldPosition().x, 1.0f, 0.05f);
    EXPECT_NEAR(move.GetWorldPosition().z, 0.0f, 1e-4f);
    EXPECT_NEAR(move.estimatedVelocity.x, 1.0f, 0.05f) << "the estimate follows the node";
    // One fill per frame shows that the lists step the mover exactly once in each scheduler
    // update.
    EXPECT_EQ(move.fills, 60);
}

TEST_F(CreatureInGameTest, ACreatureFallsOntoTheGroundStandsOnItAndFallsAgainPastItsEdge)
{
    // A slab 20 units wide whose top is at height 0.
    MoverBoxObject ground;
    // With its centre at y = -1 and a half height of 1 the slab's top is at 0. The half width of
    // 10 about x = 100 puts the edge at x = 110.
    ground.halfExtents = {10.0f, 1.0f, 10.0f};
    // The radius is the half diagonal, about 14.2, so the bounding sphere encloses the corners of
    // the box too.
    ground.bounds[3] = ground.halfExtents.Length();
    ground.flags = 0;
    Node_Z& groundNode = MakeNode(RootOf(*game));
    groundNode.SetPosition({100.0f, -1.0f, 100.0f});
    groundNode.SetObject(&ground);
    groundNode.Update();
    groundNode.LinkSeads(false);
    // The slab lives on the stack while the node keeps a pointer to it. This guard is declared
    // after the slab and so is destroyed before it, which detaches the object even when an ASSERT
    // leaves the test early.
    struct GroundRelease {
        Node_Z& node;
        ~GroundRelease() { node.SetObject(nullptr); }
    } release{groundNode};

    RecordingCreatureMove& move = SteppedEnemy({100.0f, 2.0f, 100.0f});
    ASSERT_FLOAT_EQ(move.FallAcceleration(), Enemies_G::kDefaultGravity);
    EXPECT_EQ(move.moveFlags & CreaturesMove_G::kOnGround, 0u) << "nothing has stepped it yet";
    // The commanded walk is zero, so the drop comes from the creature's own fall.
    for (int i = 0; i < 60; ++i)
        Frame(move, {});
    EXPECT_NEAR(move.GetWorldPosition().y, 0.0f, 0.01f) << "it fell 2 units and stands on the slab";
    EXPECT_NE(move.moveFlags & CreaturesMove_G::kOnGround, 0u);
    for (int i = 0; i < 30; ++i)
        Frame(move, {});
    EXPECT_NEAR(move.GetWorldPosition().y, 0.0f, 0.01f) << "standing, it does not sink";
    EXPECT_NE(move.moveFlags & CreaturesMove_G::kOnGround, 0u);

    // Walking off the slab's edge at x = 110: the step finds no floor and the creature falls.
    while (move.GetWorldPosition().x < 111.0f && move.GetWorldPosition().y > -0.5f)
        Frame(move, {4.0f, 0.0f, 0.0f});
    // The loop above ends when the creature is past x = 111 or has dropped half a unit. A third of
    // a second more makes the fall clear in either case.
    for (int i = 0; i < 20; ++i)
        Frame(move, {4.0f, 0.0f, 0.0f});
    EXPECT_EQ(move.moveFlags & CreaturesMove_G::kOnGround, 0u);
    EXPECT_LT(move.GetWorldPosition().y, -0.3f) << "past the edge it falls";
    move.GetNode()->SetObject(nullptr);
}

TEST_F(CreatureInGameTest, OnAGeneratedWorldACreatureLandsOnTheTerrainAndWalksUpItsSlope)
{
    // The terrain has to be in place before the first frame, or the creature would find nothing to
    // land on. At x = 100 it is 10 high, so a start at 11 leaves a fall of 1 unit.
    Get<World_Z>(game->GetWorld())->resources.generatedWorld = classes->NewObjectAutoName("RisingTerrain");
    RecordingCreatureMove& move = SteppedEnemy({100.0f, 11.0f, 100.0f});
    for (int i = 0; i < 60; ++i)
        Frame(move, {});
    EXPECT_NEAR(move.GetWorldPosition().y, 10.0f, 0.001f) << "it fell 1 unit onto the terrain";
    EXPECT_NE(move.moveFlags & CreaturesMove_G::kOnGround, 0u);
    for (int i = 0; i < 60; ++i) {
        Frame(move, {2.0f, 0.0f, 0.0f});
        // Checked in each frame, because a creature that dips into the slope and is lifted out
        // again later would pass a check at the end. One second at 2 units per second leads from x
        // = 100 to 102, a climb of 0.2.
        ASSERT_GE(move.GetWorldPosition().y, 0.1f * move.GetWorldPosition().x - 0.001f) << "frame " << i;
    }
    EXPECT_NEAR(move.GetWorldPosition().x, 102.0f, 0.1f);
    EXPECT_NEAR(move.GetWorldPosition().y, 0.1f * move.GetWorldPosition().x, 0.001f) << "it climbed with the slope";
    EXPECT_NE(move.moveFlags & CreaturesMove_G::kOnGround, 0u);
    move.GetNode()->SetObject(nullptr);
}

TEST_F(CreatureInGameTest, TheGameLogListsEachCreatureMover)
{
    RecordingCreatureMove& move = NewCreature({3.0f, 0.0f, 4.0f});
    game->GetObjectsGame()->AddObject(move.GetHandle());
    // The mover is updated directly, as the lists are not activated here. Nothing commands a
    // velocity, so the log shows the point of creation and zeros.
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
    // The ground class sits from bit 16 upwards. Class 1 on the ground starts a single footstep
    // effect, which is the count the log has to show for the creature.
    move.groundMaterial = 1u << 16;
    move.moveFlags |= CreaturesMove_G::kOnGround;
    // 0.2 s is longer than the 0.125 s between two effect updates, so one call is enough to start
    // the effect.
    move.UpdateFootstepEffects(0.2f, 0, 0x80000000u);
    const std::string text = GameLogText(*module);
    // The text spans several lines, so the check also fixes the order of the two agents and the
    // mark at the end of the player's line.
    EXPECT_NE(text.find("creature agents 2\n  creature agent Creatures_G row 3000 hit points 1 effects 1\n"
                        "  creature agent Player_G row 3000 hit points 1 effects 0 player\n"),
              std::string::npos)
        << text;
}

} // namespace
